#pragma once
// Builds the comic viewer as the scene editor lays it out, with stable node names for a scripted
// player: "ComicViewer/Pager" (drag it), its "LeftButton", "CenterButton" and "RightButton" tap
// zones, the pages "Pager/Content/Page0".."PageN" (Page0 is the closing page, with
// "LastPage/NextButton"),
// "Menu/PageInfo" and "Progress/ProgressBar", "Progress/ProgressText". Call Initialize on the
// result to build the pages.
#include <memory>
#include <vector>

#include "app/comic/TitleComicFullScreenController.h"

namespace Ovani {

struct ComicViewerLayout {
    Engine::Vector2 pageSize{1080.0f, 1920.0f};
    bool endless = false;
};

TitleComicFullScreenController* CreateComicViewer(Engine::SceneObject* parent,
                                                  std::vector<std::shared_ptr<Engine::Sprite>> pictures,
                                                  const ComicViewerLayout& layout = {});

}  // namespace Ovani
