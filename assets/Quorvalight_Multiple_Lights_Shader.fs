#version 330 core
// The viewer's shading: a lighting tour in twelve steps, one per renderingType (key R).
// Each type is marked "Type N" where its terms are computed, so a search finds it:
//   Type 1   the vertex colours, unlit           Type 7   all three terms: Phong
//   Type 2   set 1's picture, unlit              Type 8   Blinn-Phong's highlight instead
//   Type 3   set 2's picture over set 1, unlit   Type 9   set 1's lighting maps
//   Type 4   the ambient term alone              Type 10  type 9 with set 1's normal map
//   Type 5   the diffuse term alone              Type 11  set 2 lit, cut out by its alpha
//   Type 6   the specular term alone             Type 12  both sets together
// The light markers (objectType 0) are unlit.
//
// Change a line and save while the viewer runs: it builds the pair again and draws with it
// from the next frame on. A save that does not build prints the compiler's report on the
// console, and the last version that built keeps drawing until the next save.
//
// Mesa's llvmpipe draws this on the CPU, and a few devices keep it cheap there; each is
// explained where it stands: the lights told apart without branches (addLight), every
// texture read taken before any branch and the stretched coordinate of a map a type does
// not show (main), and the vertex stage's read that keeps two samplers in use (the .vs).
struct MaterialTextures {
    sampler2D texture;
    sampler2D ambient;
    sampler2D diffuse;
    sampler2D specular;
    sampler2D normalMap;
};

struct Material {
    vec3 ambient;
    vec3 diffuse;
    vec3 specular;
    vec3 shinyNess;
};

// type: 0 off, 1 directional, 2 point, 3 spot with a hard edge at cutOff, 4 point with
// distance attenuation, 5 spot fading from cutOff to outerCutOff, with attenuation.
struct Light {
    int type;
    vec3 direction;
    vec3 position;
    vec3 ambient;
    vec3 diffuse;
    vec3 specular;
    float atn_cnst;
    float atn_lin;
    float atn_quad;
    float cutOff;
    float outerCutOff;
};

#define LIGHT_SLOTS 7

in vec3 fragPos;
in vec3 vertexColor;
in vec2 texCoord;
in vec3 normal;

uniform MaterialTextures mtrlTex1;
uniform MaterialTextures mtrlTex2;
uniform Material material;
uniform Light light[LIGHT_SLOTS];
uniform int light_count;
uniform vec3 viewPos;
uniform int renderingType;
uniform int objectType;

out vec4 FragColor;

// Depth of set 2's relief, in object units per unit of height: the texture spans one
// object unit on both meshes, so this is also a fraction of a face.
const float reliefDepth = 0.012;

// A fragment as the lights see it.
struct Surface {
    vec3 position;
    vec3 normal;     // shading normal, normal-mapped in types 10 to 12
    vec3 geometric;  // the mesh's own normal; both turned toward the eye
    vec3 ambient;    // reflectances
    vec3 diffuse;
    vec3 specular;
    float shininess;
};

// The lights' colours summed, each weighted by what of it reaches the fragment.
struct Terms {
    vec3 ambient;
    vec3 diffuse;
    vec3 specular;
};

// Light i's colours, each weighted by what it reaches of this fragment; the surface's
// reflectances are applied once to the sums, in main. Fragments are shaded in groups that
// run in step, and where they part at a branch both sides run for all of them. So the
// light types are told apart by selects (a ? b : c) and factors of 0 or 1 rather than by
// branches, and Phong's and Blinn-Phong's highlights come from the same three dot products.
void addLight(int i, Surface s, vec3 toEye, float nDotE, bool halfway, inout Terms sum)
{
    int type = light[i].type;
    vec3 offset = type == 1 ? -light[i].direction : light[i].position - s.position;
    float d = length(offset);
    vec3 toLight = offset / max(d, 1e-6);
    float falloff = type >= 4
        ? 1.0 / (light[i].atn_cnst + light[i].atn_lin * d + light[i].atn_quad * d * d)
        : 1.0;
    // The record's direction is not normalised.
    float theta = dot(-toLight, normalize(light[i].direction));
    if (type == 3)
        falloff *= step(light[i].cutOff, theta);
    if (type == 5)
        falloff *= clamp((theta - light[i].outerCutOff) / (light[i].cutOff - light[i].outerCutOff),
                         0.0, 1.0);
    falloff = type >= 1 && type <= 5 ? falloff : 0.0;

    // Type 5's term, diffuse: Lambert's cosine between the normal and the light.
    float nDotL = dot(s.normal, toLight);
    float lambert = max(nDotL, 0.0);
    // A bump cannot catch light that arrives from behind the surface it sits on.
    float front = step(0.0, dot(s.geometric, toLight)) * step(0.0, lambert - 1e-6) * falloff;
    float lDotE = dot(toLight, toEye);
    // Type 6's term, specular: the highlight.
    // Type 7, Phong (and types 4 to 6): the eye against the light reflected about the
    // normal, dot(e, reflect(-l, n)).
    // Type 8, Blinn-Phong (and types 9 to 12): the normal against the half-vector between
    // light and eye, dot(n, normalize(l + e)).
    // Both are written out for l and e of unit length, from the same three dot products.
    float highlight = halfway ? (nDotL + nDotE) * inversesqrt(max(2.0 + 2.0 * lDotE, 1e-12))
                              : 2.0 * nDotL * nDotE - lDotE;
    highlight = max(highlight, 0.0);

    // Type 4's term, ambient. A spot's ambient stays inside its cone, so the pool of light
    // it throws shows even in the ambient-only view and does not flatten what lies outside.
    sum.ambient += light[i].ambient * falloff;
    sum.diffuse += light[i].diffuse * (lambert * front);
    sum.specular += light[i].specular * (pow(highlight, s.shininess) * front);
}

// Seven lights sum well past 1: above the knee a value rolls off toward white instead of
// clipping, so that brightly lit faces keep their shape. Below it nothing changes.
vec3 rollOff(vec3 c)
{
    const float knee = 0.6;
    vec3 over = max(c - knee, 0.0);
    return min(c, vec3(knee)) + (1.0 - knee) * over / (over + (1.0 - knee));
}

// Tangent frame from screen-space derivatives: the meshes carry no tangents. The two
// columns follow increasing s and t, the way the normal maps are drawn.
mat3 cotangentFrame(vec3 n, vec3 p, vec2 uv)
{
    vec3 dp1 = dFdx(p);
    vec3 dp2 = dFdy(p);
    vec2 duv1 = dFdx(uv);
    vec2 duv2 = dFdy(uv);
    vec3 dp2perp = cross(dp2, n);
    vec3 dp1perp = cross(n, dp1);
    vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
    vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
    float scale = inversesqrt(max(max(dot(t, t), dot(b, b)), 1e-20));
    return mat3(t * scale, b * scale, n);
}

// Luminance, raised only where the picture is opaque, so the cut-out's rim is a step.
float reliefHeight(vec4 c)
{
    return dot(c.rgb, vec3(0.2126, 0.7152, 0.0722)) * c.a;
}

vec3 markerColor()
{
    int n = renderingType == 12 ? clamp(light_count, 0, LIGHT_SLOTS - 1) : 0;
    // An off light keeps a dim marker, so that its place still shows.
    return light[n].type == 0 ? 0.25 * light[n].diffuse : light[n].diffuse;
}

void main()
{
    // Every texture read (a tap) is taken here, before any branch. llvmpipe runs a branch
    // for the whole group of fragments with those that skip it masked off, and a tap
    // inside a branch costs more than one outside. So every map is read up front, and
    // each type below uses what it needs.
    // A tap whose value this type does not show still runs, so it is made as cheap as a
    // tap can be: its coordinate is stretched 4096 times over the texture. The texture
    // then looks so small on screen that the sampler takes its smallest mipmap level,
    // one texel, and the tap reads that one texel instead of blending two levels.
    bool lit = objectType != 0;
    vec2 unshown = texCoord * 4096.0;
    vec2 atPicture2 = lit && (renderingType == 3 || renderingType >= 11) ? texCoord : unshown;
    bool set1 = renderingType == 9 || renderingType == 10 || renderingType == 12;
    bool picture1Shown = renderingType == 2 || renderingType == 3 || set1;
    vec2 atPicture1 = lit && picture1Shown ? texCoord : unshown;
    vec2 atSet1 = lit && set1 ? texCoord : unshown;
    vec2 atNormal1 = lit && (renderingType == 10 || renderingType == 12) ? texCoord : unshown;
    vec2 atSet2 = lit && renderingType >= 11 ? texCoord : unshown;
    vec4 picture1 = texture(mtrlTex1.texture, atPicture1);
    vec4 picture2 = texture(mtrlTex2.texture, atPicture2);
    vec3 ambient1 = texture(mtrlTex1.ambient, atSet1).rgb;
    // Each set's picture is also its diffuse map, bound on two units: one tap serves both.
    vec3 diffuse1 = picture1.rgb;
    float specular1 = texture(mtrlTex1.specular, atSet1).r;
    vec3 normal1 = texture(mtrlTex1.normalMap, atNormal1).rgb;
    vec3 ambient2 = texture(mtrlTex2.ambient, atSet2).rgb;
    vec4 diffuse2 = picture2;
    float specular2 = texture(mtrlTex2.specular, atSet2).r;
    // Set 2 has no normal map of its own: its unit holds the picture, read as a height
    // field by forward differences from the picture's own tap.
    vec2 texel = 1.0 / vec2(textureSize(mtrlTex2.normalMap, 0));
    float heightS = reliefHeight(texture(mtrlTex2.normalMap, atSet2 + vec2(texel.x, 0.0)));
    float heightT = reliefHeight(texture(mtrlTex2.normalMap, atSet2 + vec2(0.0, texel.y)));

    if (objectType == 0) {
        FragColor = vec4(markerColor(), 1.0);
        return;
    }
    // Type 1: the vertex colours, unlit.
    if (renderingType == 1) {
        FragColor = vec4(vertexColor, 1.0);
        return;
    }
    // Type 2: set 1's picture, unlit.
    if (renderingType == 2) {
        FragColor = vec4(picture1.rgb, 1.0);
        return;
    }
    // Type 3: set 2's picture laid over set 1's where set 2's alpha is opaque, unlit.
    if (renderingType == 3) {
        FragColor = vec4(mix(picture1.rgb, picture2.rgb, picture2.a), 1.0);
        return;
    }

    vec3 toEye = normalize(viewPos - fragPos);
    vec3 n = normalize(normal);
    // The quad shows only the side its normals turn away from; light that side.
    if (dot(n, toEye) < 0.0)
        n = -n;

    Surface s;
    s.position = fragPos;
    s.geometric = n;
    s.normal = n;
    s.ambient = material.ambient;
    s.diffuse = material.diffuse;
    s.specular = material.specular;
    s.shininess = max(material.shinyNess.x, 1.0);

    // Types 9 to 12: the maps take part.
    if (renderingType >= 9) {
        // Derivatives are taken before any fragment is discarded.
        mat3 tangentFrame = cotangentFrame(n, fragPos, texCoord);
        // Type 10: set 1's normal map turns the normal; type 9 keeps the mesh's own, which
        // is (0, 0, 1) in the tangent frame.
        vec3 mapped1 = renderingType == 9 ? vec3(0.0, 0.0, 1.0) : normalize(normal1 * 2.0 - 1.0);
        float height = reliefHeight(picture2);
        vec2 slope = reliefDepth * vec2(heightS - height, heightT - height) / texel;
        vec3 relief2 = normalize(vec3(-slope, 1.0));
        // Type 11: set 2 alone, cut out where its alpha is clear.
        if (renderingType == 11 && picture2.a < 0.5)
            discard;
        // How much of set 2 lies over set 1: none in types 9 and 10, all of it in 11.
        // Type 12: the two sets blended by set 2's alpha, maps and reliefs alike.
        float over = renderingType == 12 ? picture2.a : renderingType == 11 ? 1.0 : 0.0;
        // Type 9: the lighting maps scale the material's three reflectances.
        s.ambient *= mix(ambient1, ambient2, over);
        s.diffuse *= mix(diffuse1, diffuse2.rgb, over);
        s.specular *= mix(specular1, specular2, over);
        s.normal = normalize(tangentFrame * normalize(mix(mapped1, relief2, over)));
    }

    Terms sum = Terms(vec3(0.0), vec3(0.0), vec3(0.0));
    float nDotE = dot(s.normal, toEye);
    bool halfway = renderingType >= 8;
    for (int i = 0; i < LIGHT_SLOTS; ++i)
        addLight(i, s, toEye, nDotE, halfway, sum);
    // Types 4 to 6 show one term alone; type 7 on adds all three.
    float showAmbient = renderingType == 5 || renderingType == 6 ? 0.0 : 1.0;
    float showDiffuse = renderingType == 4 || renderingType == 6 ? 0.0 : 1.0;
    float showSpecular = renderingType == 4 || renderingType == 5 ? 0.0 : 1.0;
    vec3 color = showAmbient * s.ambient * sum.ambient + showDiffuse * s.diffuse * sum.diffuse
                 + showSpecular * s.specular * sum.specular;
    FragColor = vec4(rollOff(color), 1.0);
}
