// The sprites file: data\gfx\sprites.xml, read once at start-up into the template collection.
#include "Sprite.h"

#include "SurfaceManager.h"
#include "XmlReader.h"

#include <core/LoadProgress.h>
#include <core/Logger.h>

#include <tinyxml.h>

#include <cstdlib>

namespace {

void log(const std::string& message) {
    CLogger::getInstance()->log(message);
}

const char* required(const TiXmlElement* element, const char* attribute, const char* message) {
    const char* value = element->Attribute(attribute);
    if (!value) fatalExit(message, -1);
    return value;
}

// Decimal as the C library's atoi reads it (no digits give 0), then cut to signed 16 bits, so values above
// 32767 wrap to negative numbers as they always have in this file.
int16_t number16(const char* text) {
    if (!text) return 0;
    const long long value = std::strtoll(text, nullptr, 10);
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long long>(value) & 0xFFFFu));
}

int16_t requiredNumber(const TiXmlElement* element, const char* attribute, const char* message) {
    return number16(required(element, attribute, message));
}

TSFrame readFrame(const TiXmlElement* e) {
    const std::string name = required(e, "name", "Name not found near FRAMEB tag!");
    const int16_t x = requiredNumber(e, "x", "X not found near FRAMEB tag!");
    const int16_t y = requiredNumber(e, "y", "Y not found near FRAMEB tag!");
    const int16_t w = requiredNumber(e, "w", "W not found near FRAMEB tag!");
    const int16_t h = requiredNumber(e, "h", "H not found near FRAMEB tag!");
    const int16_t delay = requiredNumber(e, "delay", "DELAY not found near FRAMEB tag!");
    const int16_t bX = requiredNumber(e, "bX", "BX not found near FRAMEB tag!");
    const int16_t bY = requiredNumber(e, "bY", "BY not found near FRAMEB tag!");
    const int16_t bW = requiredNumber(e, "bW", "BW not found near FRAMEB tag!");
    const int16_t bH = requiredNumber(e, "bH", "BH not found near FRAMEB tag!");
    // Absent, -1 or 65535 (the same 16 bits): the base box top.
    const int16_t sortY = e->Attribute("sortY") ? number16(e->Attribute("sortY")) : int16_t(-1);
    return TSFrame(name, x, y, w, h, delay, bX, bY, bW, bH, sortY, number16(e->Attribute("aX")),
                   number16(e->Attribute("aY")), number16(e->Attribute("aW")), number16(e->Attribute("aH")));
}

} // namespace

void TSSpriteCollection::loadXml(const std::string& path) {
    TiXmlDocument document;
    xmlread::loadOrDie(document, path);
    const TiXmlElement* root = document.FirstChildElement("kolekce");
    if (!root) return;

    int total = 0;
    for (const TiXmlElement* e = root->FirstChildElement("sprite"); e; e = e->NextSiblingElement("sprite"))
        ++total;
    log("Sprites celkem: " + signedIntToString(total));

    int read = 0;
    // Pictures held in memory are loaded together once the file is read: their decoding is most of the
    // start-up, and it goes side by side.
    std::vector<CSurface*> held;
    for (const TiXmlElement* s = root->FirstChildElement("sprite"); s; s = s->NextSiblingElement("sprite")) {
        const std::string name = required(s, "name", "Name not found near sprite tag!");
        const std::string src = required(s, "src", "Source graphics not found near FRAMESET tag!");
        // Presence counts, not the value: lowKvalita="0" still asks for low quality.
        const bool quality = s->Attribute("lowKvalita") == nullptr;
        const bool smooth = s->Attribute("smooth") != nullptr;
        const bool hold = s->Attribute("holdInMemory") != nullptr;

        auto owned = std::make_unique<TSSprite>(name);
        TSSprite* sprite = owned.get();
        log("Sprite: " + name);
        add(std::move(owned));

        CLoadProgress::getInstance()->setCaption("LOADING");
        CLoadProgress::getInstance()->setProgress(static_cast<float>(read) / static_cast<float>(total) *
                                                  0.5f);

        for (const TiXmlElement* f = s->FirstChildElement("frameset"); f;
             f = f->NextSiblingElement("frameset")) {
            const std::string setName = required(f, "name", "Name not found near FRAMESET tag!");
            const char* repeatText = f->Attribute("repeatAnimation");
            const bool repeat = !repeatText || number16(repeatText) == 1;
            auto frameset = std::make_unique<TSFrameset>(src, setName, repeat, quality, smooth, hold, false);
            if (hold) held.push_back(frameset->picture());
            log("Frameset: " + setName);
            for (const TiXmlElement* fr = f->FirstChildElement("frameB"); fr;
                 fr = fr->NextSiblingElement("frameB")) {
                TSFrame frame = readFrame(fr);
                log("Frame: " + frame.name());
                frameset->addFrame(frame);
            }
            // Drawing or copying an empty frameset would read a frame that is not there.
            if (frameset->frameCount() == 0) fatalExit("Sprite " + name + " has no frame!", -1);
            sprite->addFrameset(std::move(frameset));
        }
        if (sprite->framesetCount() == 0) fatalExit("Sprite " + name + " has no frameset!", -1);
        ++read;
    }
    CSurface::loadAll(held);
}
