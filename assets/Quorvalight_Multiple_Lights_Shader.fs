#version 330 core
// The viewer's shading: a lighting tour in twelve steps, one per renderingType (key R).
// Each step is one block in main, marked "Type N", in this order:
//   Type 1   the vertex colours, unlit           Type 7   all three terms: Phong
//   Type 2   set 1's picture, unlit              Type 8   Blinn-Phong's highlight instead
//   Type 3   set 2's picture over set 1, unlit   Type 9   set 1's lighting maps
//   Type 4   the ambient term alone              Type 10  type 9 with set 1's normal map
//   Type 5   the diffuse term alone              Type 11  set 2 lit, cut out by its alpha
//   Type 6   the specular term alone             Type 12  both sets together
// The light markers (objectType 0) are unlit, in their light's colour.
//
// Change a line and save while the viewer runs: it builds the pair again and draws with it
// from the next frame on. A save that does not build prints the compiler's report on the
// console, and the last version that built keeps drawing until the next save.
//
// From the top: the inputs, the light kinds, one function a term, the seven lights summed,
// the normal maps, and main. main reads every map once, at the fragment's own texture
// coordinate, into a named sample (picture1, ambientMap1, ... normalMap2), and the blocks
// use the samples their type shows: types 2 and 3 the pictures, 9 and 10 set 1's maps,
// 11 set 2's, 12 both. Any block may use any sample. Types 4 to 8 differ only in what they
// show of the lights on the material, and types 9 to 12 only in the surface they light, so
// each of the two groups lights its surface once. What each part costs on a software
// driver is in bench/README.md.

struct MaterialTextures {
    sampler2D texture;    // the picture, shown unlit in types 2 and 3
    sampler2D ambient;    // the lighting maps of types 9 to 12
    sampler2D diffuse;
    sampler2D specular;
    sampler2D normalMap;
};

struct Material {
    vec3 ambient;
    vec3 diffuse;
    vec3 specular;
    vec3 shinyNess;  // the specular exponent, the same in all three
};

struct Light {
    int type;  // one of the LIGHT_ kinds below
    vec3 direction;
    vec3 position;
    vec3 ambient;
    vec3 diffuse;
    vec3 specular;
    float atn_cnst;
    float atn_lin;
    float atn_quad;
    float cutOff;       // cosines of the cone's inner and outer half-angles
    float outerCutOff;
};

#define LIGHT_OFF              0
#define LIGHT_DIRECTIONAL      1
#define LIGHT_POINT            2
#define LIGHT_SPOT             3  // a hard edge at cutOff
#define LIGHT_POINT_ATTENUATED 4
#define LIGHT_SPOT_SOFT        5  // fades from cutOff to outerCutOff, attenuated

#define LIGHT_SLOTS 7

#define PHONG       0
#define BLINN_PHONG 1

in vec3 fragPos;
in vec3 vertexColor;
in vec2 texCoord;
in vec3 normal;

uniform MaterialTextures mtrlTex1;
uniform MaterialTextures mtrlTex2;
uniform Material material;
uniform Light light[LIGHT_SLOTS];
// Not a limit on the lights: all seven slots are summed. While type 12 draws the light
// markers it holds the number of the marker's light, which picks the marker's colour.
uniform int light_count;
uniform vec3 viewPos;
uniform int renderingType;
uniform int objectType;

out vec4 FragColor;

// A point of a surface as the lights see it.
struct Surface {
    vec3 position;
    vec3 normal;     // the shading normal, turned by the normal maps of types 10 to 12
    vec3 geometric;  // the mesh's own normal
    vec3 ambient;    // reflectances
    vec3 diffuse;
    vec3 specular;
    float shininess;
};

// Each term summed over the seven lights.
struct Lighting {
    vec3 ambient;
    vec3 diffuse;
    vec3 specular;
};

// The unit vector from p toward the light.
vec3 toLight(Light lamp, vec3 p)
{
    if (lamp.type == LIGHT_DIRECTIONAL)
        return normalize(-lamp.direction);
    return normalize(lamp.position - p);
}

float attenuation(Light lamp, float d)
{
    return 1.0 / (lamp.atn_cnst + lamp.atn_lin * d + lamp.atn_quad * d * d);
}

// The cosine between the spot's axis and the ray to the point. The record's direction is
// not normalised.
float spotTheta(Light lamp, vec3 l)
{
    return dot(-l, normalize(lamp.direction));
}

float hardCone(Light lamp, vec3 l)
{
    return spotTheta(lamp, l) >= lamp.cutOff ? 1.0 : 0.0;
}

float softCone(Light lamp, vec3 l)
{
    float theta = spotTheta(lamp, l);
    float epsilon = lamp.cutOff - lamp.outerCutOff;
    return clamp((theta - lamp.outerCutOff) / epsilon, 0.0, 1.0);
}

// How much of the light's colour reaches p: distance and cone together, none when off.
float reaching(Light lamp, vec3 p, vec3 l)
{
    float d = length(lamp.position - p);
    switch (lamp.type) {
    case LIGHT_DIRECTIONAL:
    case LIGHT_POINT:
        return 1.0;
    case LIGHT_SPOT:
        return hardCone(lamp, l);
    case LIGHT_POINT_ATTENUATED:
        return attenuation(lamp, d);
    case LIGHT_SPOT_SOFT:
        return attenuation(lamp, d) * softCone(lamp, l);
    }
    return 0.0;  // LIGHT_OFF
}

// Lambert: the cosine between the normal and the light.
float diffuseTerm(vec3 n, vec3 l)
{
    return max(dot(n, l), 0.0);
}

// Phong: the light reflected about the normal, against the eye.
float phongTerm(vec3 n, vec3 l, vec3 v, float shininess)
{
    return pow(max(dot(reflect(-l, n), v), 0.0), shininess);
}

// Blinn-Phong: the normal against the half vector between the light and the eye.
float blinnPhongTerm(vec3 n, vec3 l, vec3 v, float shininess)
{
    vec3 h = normalize(l + v);
    return pow(max(dot(n, h), 0.0), shininess);
}

// Light from behind gives neither diffuse light nor a highlight. A bump cannot catch light
// that arrives from behind the face it sits on, so the mesh's own normal is asked too.
float litSide(Surface s, vec3 l)
{
    return dot(s.normal, l) > 0.0 && dot(s.geometric, l) >= 0.0 ? 1.0 : 0.0;
}

// The seven lights on a surface seen from direction v. A spot's ambient stays inside its
// cone, so the pool of light it throws shows even in the ambient-only view.
Lighting lightSurface(Surface s, vec3 v, int highlight)
{
    Lighting sum = Lighting(vec3(0.0), vec3(0.0), vec3(0.0));
    for (int i = 0; i < LIGHT_SLOTS; ++i) {
        vec3 l = toLight(light[i], s.position);
        float share = reaching(light[i], s.position, l);
        float front = litSide(s, l) * share;
        float specular = highlight == PHONG ? phongTerm(s.normal, l, v, s.shininess)
                                            : blinnPhongTerm(s.normal, l, v, s.shininess);
        sum.ambient += light[i].ambient * s.ambient * share;
        sum.diffuse += light[i].diffuse * s.diffuse * diffuseTerm(s.normal, l) * front;
        sum.specular += light[i].specular * s.specular * specular * front;
    }
    return sum;
}

// Seven lights sum well past 1: above the knee a value rolls off toward white instead of
// clipping, so that brightly lit faces keep their shape. Below it nothing changes.
vec3 rollOff(vec3 c)
{
    const float knee = 0.6;
    vec3 over = max(c - knee, 0.0);
    return min(c, vec3(knee)) + (1.0 - knee) * over / (over + (1.0 - knee));
}

// The material as the viewer sends it, on the mesh's own normal.
Surface materialSurface(vec3 n)
{
    return Surface(fragPos, n, n, material.ambient, material.diffuse, material.specular,
                   max(material.shinyNess.x, 1.0));
}

// Tangent frame from screen-space derivatives: the meshes carry no tangents. The two
// columns follow increasing s and t, the way the normal maps are drawn.
mat3 tangentFrame(vec3 n)
{
    vec3 dp1 = dFdx(fragPos);
    vec3 dp2 = dFdy(fragPos);
    vec2 duv1 = dFdx(texCoord);
    vec2 duv2 = dFdy(texCoord);
    vec3 dp2perp = cross(dp2, n);
    vec3 dp1perp = cross(n, dp1);
    vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
    vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
    float scale = inversesqrt(max(max(dot(t, t), dot(b, b)), 1e-20));
    return mat3(t * scale, b * scale, n);
}

// Set 1's normal map, in the tangent frame: each colour channel maps 0..1 to -1..1.
vec3 set1Normal()
{
    return normalize(texture(mtrlTex1.normalMap, texCoord).rgb * 2.0 - 1.0);
}

// Depth of set 2's relief, in object units per unit of height: the texture spans one
// object unit on both meshes, so this is also a fraction of a face.
const float reliefDepth = 0.012;

// Luminance, raised only where the picture is opaque, so the cut-out's rim is a step.
float reliefHeight(vec4 c)
{
    return dot(c.rgb, vec3(0.2126, 0.7152, 0.0722)) * c.a;
}

// Set 2 has no normal map of its own: its normalMap unit holds the picture, read as a
// height field, and the normal follows the slopes toward the next texels in s and t.
vec3 set2Normal()
{
    vec2 texel = 1.0 / vec2(textureSize(mtrlTex2.normalMap, 0));
    float h = reliefHeight(texture(mtrlTex2.normalMap, texCoord));
    float hS = reliefHeight(texture(mtrlTex2.normalMap, texCoord + vec2(texel.x, 0.0)));
    float hT = reliefHeight(texture(mtrlTex2.normalMap, texCoord + vec2(0.0, texel.y)));
    vec2 slope = reliefDepth * vec2(hS - h, hT - h) / texel;
    return normalize(vec3(-slope, 1.0));
}

vec3 markerColor()
{
    int n = renderingType == 12 ? clamp(light_count, 0, LIGHT_SLOTS - 1) : 0;
    // An off light keeps a dim marker, so that its place still shows.
    return light[n].type == LIGHT_OFF ? 0.25 * light[n].diffuse : light[n].diffuse;
}

void main()
{
    if (objectType == 0) {
        FragColor = vec4(markerColor(), 1.0);
        return;
    }

    vec3 v = normalize(viewPos - fragPos);  // toward the eye
    vec3 n = normalize(normal);
    // The quad shows only the side its normals turn away from; light that side.
    if (dot(n, v) < 0.0)
        n = -n;

    // Every map, read here at this fragment's texture coordinate; each block below uses
    // the samples its type shows.
    vec4 picture1 = texture(mtrlTex1.texture, texCoord);
    vec4 picture2 = texture(mtrlTex2.texture, texCoord);
    vec3 ambientMap1 = texture(mtrlTex1.ambient, texCoord).rgb;
    vec3 diffuseMap1 = texture(mtrlTex1.diffuse, texCoord).rgb;
    float specularMap1 = texture(mtrlTex1.specular, texCoord).r;
    vec3 normalMap1 = set1Normal();
    vec3 ambientMap2 = texture(mtrlTex2.ambient, texCoord).rgb;
    vec4 diffuseMap2 = texture(mtrlTex2.diffuse, texCoord);
    float specularMap2 = texture(mtrlTex2.specular, texCoord).r;
    vec3 normalMap2 = set2Normal();
    // From tangent space to the world, for the normal maps. Derivatives are taken here,
    // before any fragment is discarded.
    mat3 tangentToWorld = tangentFrame(n);

    vec3 color = vec3(0.0);
    switch (renderingType) {
    case 1: {
        // Type 1: the vertex colours, unlit.
        color = vertexColor;
        break;
    }
    case 2: {
        // Type 2: set 1's picture, unlit.
        color = picture1.rgb;
        break;
    }
    case 3: {
        // Type 3: set 2's picture laid over set 1's where set 2's alpha is opaque, unlit.
        color = mix(picture1.rgb, picture2.rgb, picture2.a);
        break;
    }
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: {
        // Types 4 to 8 light the material as the viewer sends it, on the mesh's own normal;
        // each shows its own terms of that light.
        int highlight = renderingType == 8 ? BLINN_PHONG : PHONG;
        Lighting lit = lightSurface(materialSurface(n), v, highlight);
        if (renderingType == 4) {
            // Type 4: the ambient term alone.
            color = rollOff(lit.ambient);
        } else if (renderingType == 5) {
            // Type 5: the diffuse term alone.
            color = rollOff(lit.diffuse);
        } else if (renderingType == 6) {
            // Type 6: the specular term alone, Phong's highlight.
            color = rollOff(lit.specular);
        } else if (renderingType == 7) {
            // Type 7: Phong, all three terms.
            color = rollOff(lit.ambient + lit.diffuse + lit.specular);
        } else {
            // Type 8: Blinn-Phong, the highlight from the half vector.
            color = rollOff(lit.ambient + lit.diffuse + lit.specular);
        }
        break;
    }
    case 9:
    case 10:
    case 11:
    case 12: {
        // Types 9 to 12 take the surface from the maps, and light it as type 8 does.
        Surface s = materialSurface(n);
        if (renderingType == 9) {
            // Type 9: set 1's lighting maps scale the material's three reflectances.
            s.ambient *= ambientMap1;
            s.diffuse *= diffuseMap1;
            s.specular *= specularMap1;
        } else if (renderingType == 10) {
            // Type 10: type 9, with set 1's normal map turning the normal.
            s.ambient *= ambientMap1;
            s.diffuse *= diffuseMap1;
            s.specular *= specularMap1;
            s.normal = normalize(tangentToWorld * normalMap1);
        } else if (renderingType == 11) {
            // Type 11: set 2 alone, with its relief, cut out where its alpha is clear.
            if (diffuseMap2.a < 0.5)
                discard;
            s.ambient *= ambientMap2;
            s.diffuse *= diffuseMap2.rgb;
            s.specular *= specularMap2;
            s.normal = normalize(tangentToWorld * normalMap2);
        } else {
            // Type 12: set 2 over set 1 by set 2's alpha, maps and normals alike.
            float over = diffuseMap2.a;
            s.ambient *= mix(ambientMap1, ambientMap2, over);
            s.diffuse *= mix(diffuseMap1, diffuseMap2.rgb, over);
            s.specular *= mix(specularMap1, specularMap2, over);
            s.normal = normalize(tangentToWorld * normalize(mix(normalMap1, normalMap2, over)));
        }
        Lighting lit = lightSurface(s, v, BLINN_PHONG);
        color = rollOff(lit.ambient + lit.diffuse + lit.specular);
        break;
    }
    }
    FragColor = vec4(color, 1.0);
}
