#version 330 core
// Object space to clip space; hands the world-space position and normal, the vertex
// colour and the texture coordinate to the fragment stage, which does all the shading.
layout (location = 0) in vec3 aPos;
layout (location = 1) in vec3 aColor;
layout (location = 2) in vec2 aTexCoord;
layout (location = 3) in vec3 aNormal;

struct MaterialTextures {
    sampler2D texture;
    sampler2D ambient;
    sampler2D diffuse;
    sampler2D specular;
    sampler2D normalMap;
};

uniform MaterialTextures mtrlTex1;
uniform MaterialTextures mtrlTex2;
uniform int renderingType;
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
    // Units 2 and 7, the diffuse maps, hold the same images as units 0 and 5, so the
    // fragment stage reads each picture once for both. A sampler that no stage reads is
    // dropped when the pair is linked, and the viewer could not set its uniform. This read
    // keeps both in use: no rendering type is above 12, so it never moves a vertex, and a
    // read per vertex costs next to nothing where one per fragment would not.
    if (renderingType > 12)
        gl_Position.x += texelFetch(mtrlTex1.diffuse, ivec2(0), 0).r
                         + texelFetch(mtrlTex2.diffuse, ivec2(0), 0).r;
}
