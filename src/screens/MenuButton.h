#pragma once
#include <engine/EntityController.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>
#include <string>

// A picture with a one-line caption: every button of the game is one of these with its own name and
// picture, and its controller supplies the action. Each carries two magnets.
class CMapEntity_MenuButton : public CMapEntity_Game {
public:
    CMapEntity_MenuButton(uint16_t x, uint16_t y, bool blocksPath);
    // A concrete button: its type id, name and picture ("MENUBUTTON" when none is given); kind 36 always.
    CMapEntity_MenuButton(uint16_t x, uint16_t y, bool blocksPath, SEntitySetup setup);
    CMapEntity_MenuButton(const CMapEntity_MenuButton& source);
    ~CMapEntity_MenuButton() override;
    std::unique_ptr<CMapEntity> clone() const override;
    // The caption, centred on the 224-pixel face of the button.
    void drawOverlay(KGraphic* graphic) override;

    void setCaption(std::string text) { caption_ = std::move(text); }
    const std::string& caption() const { return caption_; }

private:
    std::string caption_ = "Empty";
};

// The small decoration pinned to every button.
class CMapEntity_Magnet : public CMapEntity_Game {
public:
    CMapEntity_Magnet(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Magnet(const CMapEntity_Magnet& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// A multi-line text in a named font, each line centred in a box of fixed width: "|" ends a line, and a line
// breaks after the first space at which it has grown wider than the box. Wrapped anew on every draw.
class CMapEntity_TextBox : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 1001;

    CMapEntity_TextBox(uint16_t x, uint16_t y, bool blocksPath);
    // Clones draw opaque teal until their creator tints them.
    CMapEntity_TextBox(const CMapEntity_TextBox& source);
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic* graphic) override;

    void setText(std::string value) { text_ = std::move(value); }
    const std::string& text() const { return text_; }
    void setFont(std::string name) { fontName_ = std::move(name); }
    const std::string& fontName() const { return fontName_; }

    int32_t width = 250;
    int32_t spacing = 0;

protected:
    std::string text_ = "EMPTY TEXTBOX";
    std::string fontName_ = "bonus";
};

// Lights its button up while the cursor rests on it and, on a left click, plays the click sound and runs
// the button's own action at once, inside the input event. A button reacts only while fully opaque.
class CMenuButtonController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void handleEvent(const InputEventRecord& event) override;
    void update() override;
    // The button's own action; nothing here.
    virtual void onPress() {}

protected:
    // The cursor touches the button and the button is fully opaque.
    bool touched() const;
    uint8_t hover = 0;
};
