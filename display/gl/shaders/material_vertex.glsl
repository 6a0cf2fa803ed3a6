// Material surfaces. Vectors are rows multiplied from the left by matrices uploaded
// transposed, as the application's math does. The header defines the features.

attribute vec3 aPosition;
attribute vec3 aNormal;
#ifdef NORMALMAP_TEXTURE
attribute vec3 aTangent;
attribute vec3 aBinormal;
#endif
attribute vec2 aTexCoord0;

uniform mat4 uMVPMatrix;
uniform mat4 uModelMatrix;
uniform vec3 uCamPos;
uniform mat2x3 uTextureMatrix;
#ifdef OMNI_LIGHT
uniform vec3 uLightPos;
#endif
#ifdef AMBIENT_OCCLUSION
uniform mat4 uAmbientOcclusionMatrix;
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

void main()
{
    vec4 position = vec4(aPosition, 1.0);
    gl_Position = position * uMVPMatrix;
    vec4 pos = position * uModelMatrix;
    vToCamera = uCamPos - pos.xyz;
#ifdef OMNI_LIGHT
    vToLight = uLightPos - pos.xyz;
#endif
    mat3 turn = mat3(uModelMatrix);
    vNormal = aNormal * turn;
#ifdef NORMALMAP_TEXTURE
    vTangent = aTangent * turn;
    vBinormal = aBinormal * turn;
#else
    vTangent = vec3(0.0);
    vBinormal = vec3(0.0);
#endif
    vTexCoord = vec3(aTexCoord0, 1.0) * uTextureMatrix;
#ifdef AMBIENT_OCCLUSION
    vOcclusion = (pos * uAmbientOcclusionMatrix).xyw;
#endif
#ifdef TRANSPARENT
    vWorldPosition = pos;
#endif
}
