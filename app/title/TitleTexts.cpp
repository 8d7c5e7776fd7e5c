/*
 * Turns raw numbers into what the title shows, as pure functions without shared state.
 */
#include "app/title/TitleTexts.h"

#include <array>
#include <cmath>

#include "app/system/CanvasScale.h"
#include "engine/text/Format.h"
#include "framework/utility/Base32.h"

namespace Ovani::TitleTexts {

std::string DownloadSizeLabel(int64_t bytes) {
    // Single precision, as the label has always been worked out: 10^9 bytes reads "0.98GB".
    const float mb = static_cast<float>(bytes) / 1000.0f / 1000.0f;
    // Rounding up means 1,500,001 bytes read as 2MB and a single byte as 1MB; zero stays 0MB.
    const int64_t n = static_cast<int64_t>(std::ceil(mb));
    if (n > 999) {
        return "ダウンロードサイズ：約" + Engine::ToString(static_cast<float>(n) / 1024.0f, "F02") + "GB";
    }
    return "ダウンロードサイズ：約" + std::to_string(n) + "MB";
}

std::string ProgressPercent(float progress) {
    // Rounding down keeps 100% for a finished download: 0.999 reads 99%.
    const float percent = std::floor(progress * 100.0f);
    return std::to_string(static_cast<int64_t>(percent)) + "%";
}

CanvasFit FitCanvas(int32_t screenWidth, int32_t screenHeight) {
    CanvasFit fit;
    if (screenHeight <= 0) return fit;
    // Only a canvas matched by width gets the insets; one matched by height keeps both at zero.
    if (CanvasScale::MatchFor(screenWidth, screenHeight) == 0.0f) {
        fit.matchWidthOrHeight = 0.0f;
        fit.safeAreaBottom = SafeAreaBottom;
        fit.safeAreaTop = -SafeAreaTop;
    } else {
        fit.matchWidthOrHeight = 1.0f;
    }
    return fit;
}

std::string UserCodeText(uint64_t userCode) {
    std::array<uint8_t, 8> bytes{};
    // Shifting fixes the byte order whatever the machine's own: 0x0102 gives 02, 01, then six zero
    // bytes.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(userCode >> (8 * i));
    return Framework::Utility::Base32::Encode(std::span<const uint8_t>(bytes.data(), bytes.size()), false);
}

}  // namespace Ovani::TitleTexts
