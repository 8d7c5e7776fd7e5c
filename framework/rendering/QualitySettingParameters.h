/*
 * Plain lookups that ask the engine for the quality level on every call and keep nothing, so a
 * width read before a level change stays as it was.
 */
#pragma once
// Render-texture widths in pixels by the current quality level: level 0 saves memory.
#include "engine/render/QualitySettings.h"

struct QualitySettingParameters {
    static int CardIllustRenderTextureWidth() { return Low() ? 512 : 1024; }
    static int CardAppearanceIllustRenderTextureWidth() { return Low() ? 640 : 1024; }
    static int Home3dRenderTextureWidth() { return Low() ? 1440 : 2048; }
    // Does not depend on the quality level.
    static int SpriteAnimationRenderTextureWidth() { return 1024; }
    static int BuddyAIRenderTextureWidth() { return Low() ? 512 : 1024; }
    static int GatchaRenderTextureWidth() { return Low() ? 1280 : 2048; }

private:
    static bool Low() { return Engine::QualitySettings::GetQualityLevel() == 0; }
};
