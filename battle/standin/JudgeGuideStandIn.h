#pragma once
// The judge guide's template until the player assets come: the guide with its just frame and
// zone root, in the guide's default zones.
namespace Ovani::Battle {

// The guide's asset key in the battle's content, and the template address it builds from.
inline constexpr const char* kJudgeGuideAssetKey = "ingame/judgeguide/judgeguide.prefab";
inline constexpr const char* kJudgeGuideTemplate = "standin/judgeguide";

void RegisterJudgeGuideTemplate();

}  // namespace Ovani::Battle
