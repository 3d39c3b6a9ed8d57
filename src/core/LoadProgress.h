#pragma once
#include "Singleton.h"

#include <string>

// Whoever shows the progress of start-up and of a level load (the loading screen) listens here.
class CLoadProgressView {
public:
    virtual ~CLoadProgressView() = default;
    virtual void progressChanged() = 0;
    virtual void captionChanged() = 0;
};

// The loading bar's value and caption. The loaders of sprites, sounds and levels set them; the value is
// kept here whether or not a view listens, since a level load steps the bar only from the value it finds.
class CLoadProgress : public CSingleton<CLoadProgress> {
public:
    float progress() const { return progressValue; }
    const std::string& caption() const { return captionText; }
    void setProgress(float value) {
        progressValue = value;
        if (view) view->progressChanged();
    }
    void setCaption(const std::string& text) {
        captionText = text;
        if (view) view->captionChanged();
    }
    void setView(CLoadProgressView* listener) { view = listener; }
    CLoadProgressView* currentView() const { return view; }

private:
    float progressValue = 0.0f;
    std::string captionText;
    CLoadProgressView* view = nullptr;
};
