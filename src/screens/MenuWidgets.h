#pragma once
#include <engine/EntityController.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>
#include <string>

// The widgets the menu panels are built from besides buttons and text boxes: the one-line input box, the
// check box, the slider with its knob, the close box of every panel, and the title board. Their concrete
// kinds are registered by the screens that use them.

// A one-line text box the player types into after clicking it; "_" follows the text while it has the focus.
class CMapEntity_MenuInputbox : public CMapEntity_Game {
public:
    CMapEntity_MenuInputbox(uint16_t x, uint16_t y, bool blocksPath, const SEntitySetup& setup);
    CMapEntity_MenuInputbox(const CMapEntity_MenuInputbox& source);
    ~CMapEntity_MenuInputbox() override;
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic* graphic) override;

    void setText(std::string value) { text_ = std::move(value); }
    std::string text() const { return text_; }

    // The default admits 7 characters: one is kept for the text's end.
    int32_t maxLength = 8;
    uint8_t focus = 0;

protected:
    std::string text_ = "Empty";
};

// A labelled box that shows "CHECKED" or "UNCHECKED"; a click toggles it and tells the subclass.
class CMapEntity_MenuCheckbox : public CMapEntity_Game {
public:
    CMapEntity_MenuCheckbox(uint16_t x, uint16_t y, bool blocksPath, const SEntitySetup& setup);
    CMapEntity_MenuCheckbox(const CMapEntity_MenuCheckbox& source);
    ~CMapEntity_MenuCheckbox() override;
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic* graphic) override;
    virtual void onValueChanged() {}

    void setCaption(std::string text) { label = std::move(text); }
    const std::string& caption() const { return label; }
    void toggle();
    // The checked state's frameset.
    void updateFrameset();

    uint8_t checked = 0;

protected:
    std::string label = "Empty";
};

// A captioned track with a knob ("SLIDERDRAG") that the mouse drags; the value runs from 0 to 1.
class CMapEntity_SliderBase : public CMapEntity_Game {
public:
    CMapEntity_SliderBase(uint16_t x, uint16_t y, bool blocksPath, const SEntitySetup& setup);
    CMapEntity_SliderBase(const CMapEntity_SliderBase& source);
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic* graphic) override;
    virtual void onValueChanged() {}

    void setCaption(std::string text) { caption_ = std::move(text); }
    const std::string& caption() const { return caption_; }
    // Stores the value, tells the subclass, then puts the knob at value x 209 pixels: the track is drawn
    // 209 pixels long while the mouse moves the knob over 200.
    void setValue(float v);
    float value() const { return value_; }

protected:
    // The knob at value x 209 pixels.
    void placeKnob();
    std::string caption_ = "Empty";
    float value_ = 0.0f;
};

// The slider's knob; its controller drags it.
class CMapEntity_SliderDrag : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 235;
    CMapEntity_SliderDrag(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_SliderDrag(const CMapEntity_SliderDrag& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic*) override {}
};

// The close box in the corner of every panel; what closing means depends on the panel it sits in.
class CMapEntity_MenuClose : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 389;
    CMapEntity_MenuClose(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MenuClose(const CMapEntity_MenuClose& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

// The title board heading the in-game panels and standing on the world map; its caption is white.
class CMapEntity_MapkaLogo : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 356;
    CMapEntity_MapkaLogo(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MapkaLogo(const CMapEntity_MapkaLogo& source);
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic* graphic) override;

    void setCaption(std::string text) { caption_ = std::move(text); }
    const std::string& caption() const { return caption_; }

private:
    std::string caption_;
};

// Focus on a click; while focused, takes letters, digits and "@" and "/" up to the maximum length,
// Backspace, Enter (accept) and Escape (cancel).
class CMenuInputboxController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void handleEvent(const InputEventRecord& event) override;
    void update() override;
    virtual void onAccept() {}
    virtual void onCancel() {}

protected:
    CMapEntity_MenuInputbox* box() const;
    uint8_t hover = 0;
};

// A click toggles the check box, then plays the click.
class CMenuCheckboxController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void handleEvent(const InputEventRecord& event) override;
    void update() override;

private:
    uint8_t hover = 0;
};

// Drags the knob while the left button is down on it (polled), pulling the cursor onto the slider's line.
class CSliderDragController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void update() override;

private:
    uint8_t hover = 0;
};

// A click asks for the close; the next update serves it by the kind of panel the box sits in.
class CMenuCloseController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void handleEvent(const InputEventRecord& event) override;
    void update() override;

private:
    uint8_t hover = 0;
    uint8_t closeRequest = 0;
};

// Fades the in-game menu in and the in-game panels out. It steps by the stored average frame time, which
// keeps its value in a pause, and not by the speed factor, which is 0 then: these panels show in a pause.
class CFloatingController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;
};
