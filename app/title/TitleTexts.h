#pragma once
// The title screen's small rules that decide what the player reads: the download size label,
// the progress percentage, the canvas match and safe-area insets, the user code line.
#include <cstdint>
#include <string>

namespace Ovani::TitleTexts {

// "ダウンロードサイズ：約" with the size in MB (10^6 bytes, rounded up), or in GB (that MB figure
// over 1024, two decimals) from 1000 MB on.
std::string DownloadSizeLabel(int64_t bytes);

// floor(progress x 100) followed by "%".
std::string ProgressPercent(float progress);

// How a full-screen canvas of the title fits a screen.
struct CanvasFit {
    float matchWidthOrHeight = 0.0f;  // 0: match the width, 1: match the height
    float safeAreaBottom = 0.0f;      // bottom offset of every safe-area rectangle
    float safeAreaTop = 0.0f;         // top offset (negative: an inset)
};
constexpr float SafeAreaTop = 54.0f;
constexpr float SafeAreaBottom = 34.0f;
CanvasFit FitCanvas(int32_t screenWidth, int32_t screenHeight);

// The player's code as shown on the title: its 8 little-endian bytes in base 32, no padding.
std::string UserCodeText(uint64_t userCode);

}  // namespace Ovani::TitleTexts
