// A wrapper in front of one of glad's entry points: while installed, the loader's pointer
// leads to it, and it counts the call and runs Hook::enter() and Hook::leave() around the
// driver's own function.
#pragma once

#include <glad/gl.h>

struct NoHook {
    static void enter() {}
    static void leave() {}
};

template <typename Hook, auto* Slot> struct GlHook;

template <typename Hook, typename R, typename... A, R(GLAD_API_PTR** Slot)(A...)>
struct GlHook<Hook, Slot> {
    static inline R(GLAD_API_PTR* driver)(A...) = nullptr;
    static inline long calls = 0;

    static R GLAD_API_PTR call(A... args)
    {
        ++calls;
        Hook::enter();
        struct Leave {
            ~Leave() { Hook::leave(); }
        } leave;
        return driver(args...);
    }
    static void install()
    {
        driver = *Slot;
        *Slot = call;
    }
    static void remove() { *Slot = driver; }
};

// Installs a set of hooks for as long as it lives.
template <typename... Hooks> class GlHooks {
public:
    GlHooks() { (Hooks::install(), ...); }
    ~GlHooks() { (Hooks::remove(), ...); }
    GlHooks(const GlHooks&) = delete;
    GlHooks& operator=(const GlHooks&) = delete;
};
