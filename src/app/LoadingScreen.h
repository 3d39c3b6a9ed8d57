#pragma once
#include <core/LoadProgress.h>
#include <core/Singleton.h>

#include <memory>
#include <string>

class TSSprite;

// The screen the loaders draw and present themselves while the frame loop does not run: background,
// animated characters, a logo that fills with the progress, and a caption.
class CLoadingScreen : public CSingleton<CLoadingScreen>, public CLoadProgressView {
public:
    CLoadingScreen();
    ~CLoadingScreen() override;

    // Copies the four loading sprites; runs once, right after their templates are built.
    void init();
    // Each change redraws: the progress twice (one present per buffer), the caption once.
    void setProgress(float value);
    void setCaption(const std::string& text);
    float progress() const { return CLoadProgress::getInstance()->progress(); }
    const std::string& caption() const { return CLoadProgress::getInstance()->caption(); }
    void draw();

    void progressChanged() override;
    void captionChanged() override;

private:
    void drawCaption();

    std::unique_ptr<TSSprite> characters;
    std::unique_ptr<TSSprite> background;
    std::unique_ptr<TSSprite> logo;
    std::unique_ptr<TSSprite> logoFill;
};
