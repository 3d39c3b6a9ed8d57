#pragma once
#include "Singleton.h"

#include <memory>
#include <string>

class TSSprite;

// The screen the loaders draw and present themselves while the frame loop does not run: background,
// animated characters, a logo that fills with the progress, and a caption.
class CLoadingScreen : public CSingleton<CLoadingScreen> {
public:
    CLoadingScreen();
    ~CLoadingScreen() override;

    // Copies the four loading sprites; runs once, right after their templates are built.
    void init();
    // Each change redraws: the progress twice (one present per buffer), the caption once.
    void setProgress(float value);
    void setCaption(const std::string& text);
    float progress() const { return progressValue; }
    const std::string& caption() const { return captionText; }
    void draw();

private:
    void drawCaption();

    std::string captionText;
    std::unique_ptr<TSSprite> characters;
    std::unique_ptr<TSSprite> background;
    std::unique_ptr<TSSprite> logo;
    std::unique_ptr<TSSprite> logoFill;
    float progressValue = 0.0f;
};
