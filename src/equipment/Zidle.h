#pragma once
#include "Tlakomer.h"

#include <engine/EntityController.h>
#include <engine/EntityRef.h>
#include <engine/MapEntityGame.h>

#include <string>

// An examination chair: a waiting patient dragged onto a free chair sits there while the gauge beside it
// fills. The chair records whether it is taken and points to its gauge, which its controller creates.
class CMapEntity_DiagnosticTool : public CMapEntity_Game {
public:
    CMapEntity_DiagnosticTool(uint16_t x, uint16_t y, bool blocksPath, SEntitySetup setup = {});
    CMapEntity_DiagnosticTool(const CMapEntity_DiagnosticTool& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;

    // Set and cleared by the patient sitting on it.
    bool taken = false;
    // The gauge beside the chair, a level entity; reads none once deleted.
    EntityRef<CMapEntity_Tlakomer> gauge;

protected:
    // The copy constructors of the models: the aura by name, dark, at its offset, as the glow child.
    void addAura(const std::string& auraName, float relativeX, float relativeY);
};

class CMapEntity_Zidle : public CMapEntity_DiagnosticTool {
public:
    CMapEntity_Zidle(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Zidle(const CMapEntity_Zidle& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Zidle2 : public CMapEntity_DiagnosticTool {
public:
    CMapEntity_Zidle2(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Zidle2(const CMapEntity_Zidle2& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Zidle3 : public CMapEntity_DiagnosticTool {
public:
    CMapEntity_Zidle3(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Zidle3(const CMapEntity_Zidle3& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Zidle4 : public CMapEntity_DiagnosticTool {
public:
    CMapEntity_Zidle4(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Zidle4(const CMapEntity_Zidle4& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

// A chair's glow.

class CMapEntity_ZidleAura : public CMapEntity_Game {
public:
    CMapEntity_ZidleAura(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_ZidleAura(const CMapEntity_ZidleAura& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Zidle2Aura : public CMapEntity_Game {
public:
    CMapEntity_Zidle2Aura(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Zidle2Aura(const CMapEntity_Zidle2Aura& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Zidle3Aura : public CMapEntity_Game {
public:
    CMapEntity_Zidle3Aura(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Zidle3Aura(const CMapEntity_Zidle3Aura& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Zidle4Aura : public CMapEntity_Game {
public:
    CMapEntity_Zidle4Aura(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Zidle4Aura(const CMapEntity_Zidle4Aura& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// Creates the chair's gauge when the chair comes into play fully shown, and pulses the chair while the
// cursor touches it. The chair has no click action of its own.
class CDiagnosticToolController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void update() override;

private:
    // Set by the first touch of the cursor, never cleared.
    bool hover = false;
};
