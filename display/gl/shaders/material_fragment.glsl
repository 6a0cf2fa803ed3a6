// Material surfaces: ambient, one omni light, textures, shadows, reflection and the floor,
// chosen by the features the header defines.

#ifdef HARDWARE_PCF
#extension GL_EXT_gpu_shader4 : require
#endif

const float PI = 3.14159265358979;

uniform float uOpacity = 1.0;
uniform vec4 uAmbient;
uniform vec4 uDiffuse;
uniform vec4 uSpecular;
uniform float uSpecularPower;
uniform float uReflection;
uniform mat3 uReflectionMatrix;
uniform vec4 uReflectionColor;
uniform float uReflectionBlur;
uniform float uRefractionIndex;
uniform float uRefractionR0;
uniform vec4 uRefractionColor;
uniform float uRefractionBlur;
uniform float uBumpLevel;
uniform float uAmbientOcclusion;
uniform vec3 uLightAttenuation;
uniform vec2 uLightShadowMapDepthMA;
uniform float uLightRadius;
uniform mat4 uVPMatrix;

#ifdef DIFFUSE_TEXTURE
uniform sampler2D diffuseTexture;
#endif
#ifdef REFLECTION_TEXTURE
uniform sampler2D reflTexture;
#endif
#ifdef REFLECTION_MASK
uniform sampler2D reflMaskTexture;
#endif
#ifdef REFLECTION_BLUR_MASK
uniform sampler2D reflBlurMaskTexture;
#endif
#ifdef TRANSPARENT
uniform sampler2D refrTexture;
#endif
#ifdef NORMALMAP_TEXTURE
uniform sampler2D texNormalmap;
#endif
#ifdef SHADOW_MAP
#ifdef HARDWARE_PCF
uniform samplerCubeShadow texShadowMap;
#else
uniform samplerCube texShadowMap;
#endif
#endif
#if defined(SOFT_SHADOW) || defined(REFLECTION_BLUR) || defined(REFRACTION_BLUR)
uniform sampler3D texJitter;
#endif
#ifdef AMBIENT_OCCLUSION
uniform sampler2D texAmbientOcclusion;
#endif

varying vec3 vNormal;
varying vec3 vTangent;
varying vec3 vBinormal;
varying vec3 vToCamera;
varying vec2 vTexCoord;
#ifdef OMNI_LIGHT
varying vec3 vToLight;
#endif
#ifdef AMBIENT_OCCLUSION
varying vec3 vOcclusion;
#endif
#ifdef TRANSPARENT
varying vec4 vWorldPosition;
#endif

// Two unit axes across a direction; straight up or down they fall back to x and y.
void CrossAxes(vec3 direction, out vec3 a1, out vec3 a2)
{
    vec3 side = cross(direction, vec3(0.0, 0.0, 1.0));
    if (dot(side, side) < 1e-12) {
        side = vec3(1.0, 0.0, 0.0);
    }
    a1 = normalize(side);
    a2 = cross(direction, a1);
}

#if defined(SOFT_SHADOW) || defined(REFLECTION_BLUR) || defined(REFRACTION_BLUR)
vec3 JitterStart()
{
    return vec3(gl_FragCoord.x / 32.0, gl_FragCoord.y / 32.0, 0.0);
}
#endif

#ifdef ATTENUATION_ENABLED
float attenuation(float d)
{
    return pow(clamp(d * uLightAttenuation.x + uLightAttenuation.y, 0.0, 1.0), uLightAttenuation.z);
}
#endif

#ifdef SHADOW_MAP
float shadowLookup(vec3 direction, float depth)
{
#ifdef HARDWARE_PCF
    return shadowCube(texShadowMap, vec4(-direction, depth)).r;
#else
    return textureCube(texShadowMap, -direction).a >= depth ? 1.0 : 0.0;
#endif
}

// toLight: from the surface to the light, not normalised; d its length.
float shadow(vec3 toLight, float d)
{
    vec3 a = abs(toLight);
    float w = max(a.x, max(a.y, a.z));
#ifdef SOFT_SHADOW
    float f = d * uLightRadius / 512.0;
    w -= 1.5 * f;
#endif
    float depth = (w * uLightShadowMapDepthMA.x + uLightShadowMapDepthMA.y) / w;
#ifdef SOFT_SHADOW
    vec3 a1, a2;
    CrossAxes(toLight / d, a1, a2);
    vec3 coordinate = JitterStart();
    float sum = 0.0;
    for (int i = 0; i < 32; ++i) {
        vec4 j = texture3D(texJitter, coordinate) * 2.0 - 1.0;
        coordinate.z += 1.0 / 32.0;
        sum += shadowLookup(toLight + (j.x * a1 + j.y * a2) * f, depth);
        sum += shadowLookup(toLight + (j.z * a1 + j.w * a2) * f, depth);
    }
    return sum / 64.0;
#else
    return shadowLookup(toLight, depth);
#endif
}
#endif

#ifdef REFLECTION_TEXTURE
vec4 latLong(vec3 r)
{
    return texture2D(reflTexture, vec2(atan(r.x, r.y) * 0.5 / PI, atan(r.z, length(r.xy)) / PI + 0.5));
}

vec4 environment(vec3 r)
{
    r = r * uReflectionMatrix;
#ifdef REFLECTION_BLUR
    r = normalize(r);
    vec3 a1, a2;
    CrossAxes(r, a1, a2);
    float blur = uReflectionBlur * 0.2;
#ifdef REFLECTION_BLUR_MASK
    blur *= texture2D(reflBlurMaskTexture, vTexCoord).r;
#endif
    vec3 coordinate = JitterStart();
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 8; ++i) {
        vec4 j = texture3D(texJitter, coordinate) * 2.0 - 1.0;
        coordinate.z += 1.0 / 32.0;
        sum += latLong(r + (j.x * a1 + j.y * a2) * blur);
        sum += latLong(r + (j.z * a1 + j.w * a2) * blur);
    }
    return sum / 16.0;
#else
    return latLong(r);
#endif
}
#endif

#ifdef TRANSPARENT
vec4 refractionAt(vec3 r)
{
    vec4 p = vec4(vWorldPosition.xyz + r * 2.0, 1.0) * uVPMatrix;
    return texture2DProj(refrTexture, vec3((p.x + p.w) * 0.5, (p.y + p.w) * 0.5, p.w));
}

vec4 refraction(vec3 r)
{
#ifdef REFRACTION_BLUR
    vec3 a1, a2;
    CrossAxes(normalize(r), a1, a2);
    float blur = uRefractionBlur * 0.5;
    vec3 coordinate = JitterStart();
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 8; ++i) {
        vec4 j = texture3D(texJitter, coordinate) * 2.0 - 1.0;
        coordinate.z += 1.0 / 32.0;
        sum += refractionAt(r + (j.x * a1 + j.y * a2) * blur);
        sum += refractionAt(r + (j.z * a1 + j.w * a2) * blur);
    }
    return sum / 16.0;
#else
    return refractionAt(r);
#endif
}
#endif

void main()
{
    vec4 colour = vec4(0.0, 0.0, 0.0, uOpacity);

#ifdef NORMALMAP_TEXTURE
    vec3 n = texture2D(texNormalmap, vTexCoord).xyz * 2.0 - 1.0;
    vec3 normal = normalize(mix(vNormal, vNormal * n.z + vTangent * n.x + vBinormal * n.y, uBumpLevel));
#else
    vec3 normal = normalize(vNormal);
#endif
    vec3 V = normalize(vToCamera);

#ifdef AMBIENT
#ifdef AMBIENT_OCCLUSION
    float ao = texture2D(texAmbientOcclusion, vOcclusion.xy / vOcclusion.z).r;
#else
    // Surfaces facing up are lighter.
    float ao = normal.z * 0.3 + 0.7;
#endif
    ao = mix(1.0, ao, uAmbientOcclusion);
#if defined(FLOOR_PLANE) && defined(INVISIBLE_FLOOR)
    ao = 1.0 - ao;
#endif
    colour.rgb += uAmbient.rgb * ao;
#endif

#ifdef OMNI_LIGHT
    float d = length(vToLight);
    vec3 Ld = vToLight / d;
    float nl = dot(normal, Ld);
#ifdef DIFFUSE_LIGHTING
    float diffuse = clamp(nl, 0.0, 1.0);
#else
    float diffuse = nl >= 0.0 ? 1.0 : 0.0;
#endif
#ifdef FLOOR_PLANE
    float highlight = 0.0;
#else
    float highlight = pow(clamp(dot(V, reflect(-Ld, normal)), 0.0, 1.0), uSpecularPower);
#endif
    colour.rgb += uDiffuse.rgb * diffuse;
    vec3 specular = uSpecular.rgb * highlight;
#endif

#ifdef DIFFUSE_TEXTURE
    colour *= texture2D(diffuseTexture, vTexCoord);
#endif

#ifdef OMNI_LIGHT
#ifdef FLOOR_PLANE
#ifdef ATTENUATION_ENABLED
    colour.rgb *= attenuation(d);
#endif
#ifdef SHADOW_MAP
    float s = shadow(vToLight, d);
#ifdef INVISIBLE_FLOOR
    s = 1.0 - s;
#endif
    colour.rgb *= s;
#endif
#else
    float intensity = 1.0;
#ifdef ATTENUATION_ENABLED
    intensity = attenuation(d);
#endif
#ifdef SHADOW_MAP
    intensity *= shadow(vToLight, d);
#endif
    colour.rgb *= intensity;
    specular *= intensity;
#endif
#endif

#if defined(AMBIENT) && defined(TRANSPARENT)
    vec3 refracted = normalize(refract(-V, normal, uRefractionIndex));
    vec4 behind = refraction(refracted);
    colour.rgb = mix(behind.rgb * uRefractionColor.rgb, colour.rgb, colour.a);
    colour.a += behind.a * (1.0 - colour.a);
#endif

#ifdef REFLECTION
    float c = dot(normal, V);
#ifdef FRESNEL_REFLECTION
    float reflectionAlpha = mix(pow(1.0 - max(c, 0.0), 5.0), 1.0, uRefractionR0);
#else
    float reflectionAlpha = uReflection;
#endif
#ifdef REFLECTION_MASK
    reflectionAlpha *= texture2D(reflMaskTexture, vTexCoord).r;
#endif
#ifdef AMBIENT
#ifdef REFLECTION_TEXTURE
    vec3 reflected = environment(V - normal * 2.0 * c).rgb * uReflectionColor.rgb;
#else
    vec3 reflected = uReflectionColor.rgb;
#endif
    colour.rgb = mix(colour.rgb, reflected, reflectionAlpha);
    colour.a = reflectionAlpha + colour.a * (1.0 - reflectionAlpha);
#elif defined(OMNI_LIGHT)
    colour.rgb *= 1.0 - reflectionAlpha;
#endif
#endif

#if defined(OMNI_LIGHT) && !defined(FLOOR_PLANE)
    colour.rgb = colour.rgb * colour.a + specular;
#endif
#ifdef INVISIBLE_FLOOR
    colour.a = colour.r;
#endif
    gl_FragColor = colour;
}
