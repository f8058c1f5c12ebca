#version 330 core
// The viewer's shading, one step of a lighting tour per renderingType: 1 to 3 unlit
// (vertex colour, set 1, set 2 laid over set 1), 4 to 6 one term of the lights alone,
// 7 Phong, 8 Blinn-Phong, 9 and 10 set 1's lighting maps and normal map, 11 set 2 cut
// out by its alpha, 12 both sets together. Light markers (objectType 0) are unlit.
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
// reflectances are applied once to the sums. llvmpipe runs both sides of every branch
// here, so the light types are told apart by selects and Phong's and Blinn-Phong's
// highlights come from the same three dot products.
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

    float nDotL = dot(s.normal, toLight);
    float lambert = max(nDotL, 0.0);
    // A bump cannot catch light that arrives from behind the surface it sits on.
    float front = step(0.0, dot(s.geometric, toLight)) * step(0.0, lambert - 1e-6) * falloff;
    float lDotE = dot(toLight, toEye);
    // dot(n, normalize(l + e)) and dot(e, reflect(-l, n)) for unit l and e.
    float highlight = halfway ? (nDotL + nDotE) * inversesqrt(max(2.0 + 2.0 * lDotE, 1e-12))
                              : 2.0 * nDotL * nDotE - lDotE;
    highlight = max(highlight, 0.0);

    // A spot's ambient stays inside its cone, so the pool of light it throws shows even
    // in the ambient-only view and does not flatten what lies outside it.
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
    // Every tap is taken here, outside any branch: llvmpipe runs every branch with the
    // fragments that do not take it masked off, and samples dearer inside one. A tap
    // whose value this type does not show reads a coordinate stretched far over the
    // texture, so that its level of detail clamps to the smallest level and the tap reads
    // one level of one texel.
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
    if (renderingType == 1) {
        FragColor = vec4(vertexColor, 1.0);
        return;
    }
    if (renderingType == 2) {
        FragColor = vec4(picture1.rgb, 1.0);
        return;
    }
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

    if (renderingType >= 9) {
        // Derivatives are taken before any fragment is discarded.
        mat3 tangentFrame = cotangentFrame(n, fragPos, texCoord);
        vec3 mapped1 = renderingType == 9 ? vec3(0.0, 0.0, 1.0) : normalize(normal1 * 2.0 - 1.0);
        float height = reliefHeight(picture2);
        vec2 slope = reliefDepth * vec2(heightS - height, heightT - height) / texel;
        vec3 relief2 = normalize(vec3(-slope, 1.0));
        if (renderingType == 11 && picture2.a < 0.5)
            discard;
        // How much of set 2 lies over set 1: none in 9 and 10, all of it in 11.
        float over = renderingType == 12 ? picture2.a : renderingType == 11 ? 1.0 : 0.0;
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
    // Types 4 to 6 show one term alone.
    float showAmbient = renderingType == 5 || renderingType == 6 ? 0.0 : 1.0;
    float showDiffuse = renderingType == 4 || renderingType == 6 ? 0.0 : 1.0;
    float showSpecular = renderingType == 4 || renderingType == 5 ? 0.0 : 1.0;
    vec3 color = showAmbient * s.ambient * sum.ambient + showDiffuse * s.diffuse * sum.diffuse
                 + showSpecular * s.specular * sum.specular;
    FragColor = vec4(rollOff(color), 1.0);
}
