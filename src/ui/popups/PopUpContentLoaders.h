// The scene-file loader of the message box: "MenuMessageBox" with its background, tint slot,
// positioning holder, banners and, optionally, its picture, text and shadow fields (left out, the
// box finds them by name). The composition root calls Register once.
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class PopUpContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
};

}  // namespace zp
