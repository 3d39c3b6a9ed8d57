#pragma once
#include <cstdint>
#include <memory>

class CGameApp;
class CTimer;
class TSSprite;

// The publisher's logo movie and the short logo sequence that follows it at start-up: the publisher logo,
// a cross-fade to the studio logo and a fade to black. It runs its own small frame loop, since the frame
// loop of the game does not run yet, and keeps the frame timing and the game clock going.
class CLogoSequence {
public:
    explicit CLogoSequence(CGameApp& app);
    ~CLogoSequence();
    CLogoSequence(const CLogoSequence&) = delete;
    CLogoSequence& operator=(const CLogoSequence&) = delete;

    // Before the movie: the two logo templates, a copy of each, and the publisher logo drawn into the back
    // buffer (not presented).
    void prepare();
    // The movie commands, each sent whatever the one before gave; full screen is applied once the movie is
    // open. The result of closing the movie: 0 when it played.
    uint32_t playMovie();
    // After a played movie the publisher logo stands at once for 2000 ms; otherwise three black frames and
    // a fade in from black, standing 3000 ms.
    void start(bool moviePlayed);
    // One pass of the loop; false once the sequence is over or the window was closed.
    bool pass();
    // Frees the copies and timers and leaves three black frames.
    void finish();

    // The whole of it: movie, sequence, black.
    void run();

    int phase = 0;
    // Opacity of the black rectangle over the screen (phases 0 and 2) or of the studio logo (phase 1).
    float overlayAlpha = 0.0f;
    bool goOn = true;

private:
    void blackFrames();
    void fillBlack(float alpha);

    CGameApp& app;
    std::unique_ptr<TSSprite> publisherLogo;
    std::unique_ptr<TSSprite> studioLogo;
    std::unique_ptr<CTimer> timer1;
    std::unique_ptr<CTimer> timer2;
};
