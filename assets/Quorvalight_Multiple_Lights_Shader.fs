#version 330 core
// Provisional shading: vertex colour, texture, and a plain sum over the lights.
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

vec3 shade(Light l, vec3 n, vec3 v)
{
    if (l.type == 0)
        return vec3(0.0);
    vec3 toLight = l.type == 1 ? normalize(-l.direction) : normalize(l.position - fragPos);
    float d = length(l.position - fragPos);
    float atn = l.type == 1 ? 1.0 : 1.0 / (l.atn_cnst + l.atn_lin * d + l.atn_quad * d * d);
    float cone = 1.0;
    if (l.type == 3 || l.type == 5) {
        float theta = dot(toLight, normalize(-l.direction));
        cone = clamp((theta - l.outerCutOff) / max(l.cutOff - l.outerCutOff, 1e-4), 0.0, 1.0);
    }
    vec3 r = reflect(-toLight, n);
    float spec = pow(max(dot(v, r), 0.0), max(material.shinyNess.x, 1.0));
    vec3 c = l.ambient * material.ambient
           + atn * cone * (l.diffuse * material.diffuse * max(dot(n, toLight), 0.0)
                           + l.specular * material.specular * spec);
    return c;
}

void main()
{
    if (objectType == 0) {
        FragColor = vec4(light[light_count > 0 && light_count < LIGHT_SLOTS ? light_count : 0].diffuse, 1.0);
        return;
    }
    vec4 base = texture(mtrlTex1.texture, texCoord);
    if (renderingType == 1) {
        FragColor = vec4(vertexColor, 1.0);
        return;
    }
    if (renderingType <= 3) {
        vec4 decal = texture(mtrlTex2.texture, texCoord);
        FragColor = renderingType == 2 ? base : vec4(mix(base.rgb, decal.rgb, decal.a), 1.0);
        return;
    }
    vec3 n = normalize(normal);
    vec3 v = normalize(viewPos - fragPos);
    vec3 sum = vec3(0.0);
    for (int i = 0; i < LIGHT_SLOTS; ++i)
        sum += shade(light[i], n, v);
    vec3 maps = texture(mtrlTex1.ambient, texCoord).rgb * texture(mtrlTex1.diffuse, texCoord).rgb
              * texture(mtrlTex1.specular, texCoord).r * texture(mtrlTex1.normalMap, texCoord).rgb
              * texture(mtrlTex2.ambient, texCoord).rgb * texture(mtrlTex2.diffuse, texCoord).rgb
              * texture(mtrlTex2.specular, texCoord).r * texture(mtrlTex2.normalMap, texCoord).rgb;
    FragColor = vec4(sum * mix(vec3(1.0), base.rgb, 0.5) + 0.0001 * maps, 1.0);
}
