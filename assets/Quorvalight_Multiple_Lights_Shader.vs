#version 330 core
// Object space to clip space; hands the world-space position and normal, the vertex
// colour and the texture coordinate to the fragment stage, which does all the shading.
layout (location = 0) in vec3 aPos;
layout (location = 1) in vec3 aColor;
layout (location = 2) in vec2 aTexCoord;
layout (location = 3) in vec3 aNormal;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;

out vec3 fragPos;
out vec3 vertexColor;
out vec2 texCoord;
out vec3 normal;

void main()
{
    vec4 world = model * vec4(aPos, 1.0);
    fragPos = world.xyz;
    vertexColor = aColor;
    texCoord = aTexCoord;
    // The inverse transpose keeps normals perpendicular under any non-uniform scale.
    normal = mat3(transpose(inverse(model))) * aNormal;
    gl_Position = projection * view * world;
}
