#version 330 core
// The benchmarks' yardstick, never loaded by the viewer: a plain per-fragment Phong pair
// with the viewer's interface. This stage only transforms.
layout (location = 0) in vec3 aPos;
layout (location = 1) in vec3 aColor;
layout (location = 2) in vec2 aTexCoord;
layout (location = 3) in vec3 aNormal;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;

out vec3 fragPos;
out vec2 texCoord;
out vec3 normal;

void main()
{
    fragPos = vec3(model * vec4(aPos, 1.0));
    texCoord = aTexCoord;
    normal = mat3(transpose(inverse(model))) * aNormal;
    gl_Position = projection * view * vec4(fragPos, 1.0);
}
