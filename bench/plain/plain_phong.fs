#version 330 core
// The benchmarks' yardstick: seven lights summed with plain Phong on every object, each
// light type handled the plain way, set 1's diffuse and specular maps in the textured
// types (2, 3 and 9 to 12). No normal map, no relief, no roll-off.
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

in vec3 fragPos;
in vec2 texCoord;
in vec3 normal;

uniform MaterialTextures mtrlTex1;
uniform MaterialTextures mtrlTex2;
uniform Material material;
uniform Light light[7];
uniform int light_count;
uniform vec3 viewPos;
uniform int renderingType;
uniform int objectType;

out vec4 FragColor;

vec3 shade(Light l, vec3 n, vec3 toEye, vec3 diffuseColor, vec3 specularColor)
{
    if (l.type == 0)
        return vec3(0.0);
    vec3 toLight = normalize(-l.direction);
    float attenuation = 1.0;
    float cone = 1.0;
    if (l.type != 1) {
        toLight = normalize(l.position - fragPos);
        float d = length(l.position - fragPos);
        if (l.type >= 4)
            attenuation = 1.0 / (l.atn_cnst + l.atn_lin * d + l.atn_quad * d * d);
        float theta = dot(toLight, normalize(-l.direction));
        if (l.type == 3)
            cone = theta > l.cutOff ? 1.0 : 0.0;
        if (l.type == 5)
            cone = clamp((theta - l.outerCutOff) / (l.cutOff - l.outerCutOff), 0.0, 1.0);
    }
    vec3 ambient = l.ambient * material.ambient;
    vec3 diffuse = l.diffuse * diffuseColor * max(dot(n, toLight), 0.0);
    float spec = pow(max(dot(toEye, reflect(-toLight, n)), 0.0), material.shinyNess.x);
    vec3 specular = l.specular * specularColor * spec;
    return (ambient + diffuse + specular) * attenuation * cone;
}

void main()
{
    if (objectType == 0) {
        FragColor = vec4(light[renderingType == 12 ? light_count : 0].diffuse, 1.0);
        return;
    }
    vec3 diffuseColor = material.diffuse;
    vec3 specularColor = material.specular;
    bool textured = renderingType == 2 || renderingType == 3 || renderingType >= 9;
    if (textured) {
        diffuseColor *= texture(mtrlTex1.diffuse, texCoord).rgb;
        specularColor *= texture(mtrlTex1.specular, texCoord).rgb;
    }
    vec3 n = normalize(normal);
    vec3 toEye = normalize(viewPos - fragPos);
    vec3 color = vec3(0.0);
    for (int i = 0; i < 7; ++i)
        color += shade(light[i], n, toEye, diffuseColor, specularColor);
    FragColor = vec4(color, 1.0);
}
