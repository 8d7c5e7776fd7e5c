#pragma once
// The out-game's shared enumerations: the footer tabs, the modal modes, the header and footer
// locks, the covers of a frame change, the out-game music and the common backgrounds. Their
// values are stored and sent as they stand.
#include <cstdint>

namespace Ovani::OutGame {

enum class OutGameUIFrameType : int32_t { Home = 0, Card = 1, Story = 2, Gacha = 3, Shop = 4 };
inline constexpr int kOutGameUIFrameTypeCount = 5;

enum class OutGameUIModalMode : int32_t { Normal = 0, NoFooter = 1, NoHeaderFooter = 2 };

enum class OutGameUIHeaderFooterLockFlag : int32_t { None = 0, MultiRoom = 2 };

// The cover of a frame change.
enum class LoadType : int32_t { None = 0, Indicator = 1, Fade = 2 };

enum class OutGameBGM : int32_t { Home = 0, Gacha = 1 };

enum class CommonBackgroundType : int32_t { None = 0, Home = 1, Card = 2, Gacha = 3, Story = 4, Shop = 5, Result = 6 };

enum class SpecialBoxState : int32_t { Normal = 0, CoolTime = 1, Complete = 2 };

}  // namespace Ovani::OutGame
