#pragma once
// QR codes of a text as a picture or sprite (the share dialogs draw invitation links with them).
// A failure of any kind gives no picture, never a blank or partly drawn one.
#include <memory>
#include <string>

#include "engine/render/Texture2D.h"

namespace Ovani::Utility {

class QRUtils {
public:
    // `charSet`: "ISO-8859-1" (also when empty) or "UTF-8". The code is drawn black on white,
    // scaled by a whole factor and centred, with the encoder's quiet zone of 4 modules; a code
    // that does not fit width x height fails. nullptr on failure, after an error line.
    static std::shared_ptr<Engine::Texture2D> CreateQRTexture(const std::string& contents, const std::string& charSet,
                                                              int width, int height);
    // The whole picture, pivot at the lower left corner.
    static std::shared_ptr<Engine::Sprite> CreateQRSprite(const std::string& contents, const std::string& charSet,
                                                          int width, int height);
};

}  // namespace Ovani::Utility
