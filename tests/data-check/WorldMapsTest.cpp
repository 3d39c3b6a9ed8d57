// The world maps of the shipped campaign, read from the generated data set: the map before each working
// day holds what its buttons need, one dot for every day won before it (the newest fading in from an
// adder), and its star over the building of the ward whose day comes next. The tutorial day, the first,
// comes after a map too; it records no result, so it leaves no dot behind.
#include "support/Harness.h"

#include <engine/LevelList.h>

#include <tinyxml.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

const char* const kDifficulties[] = {"easy", "medium", "hard"};

std::string folder(const char* difficulty) {
    return testing_support::buildDir() + "/data/maps/" + difficulty + "/";
}

struct Placed {
    std::string name;
    int x = 0, y = 0;
};

// The entity elements of a level's file, and the names inside its adders.
struct Entities {
    std::vector<Placed> placed;
    std::vector<std::string> added;
    int count(const std::string& name) const {
        int n = 0;
        for (const Placed& p : placed)
            n += p.name == name;
        return n;
    }
    const Placed* first(const std::string& name) const {
        for (const Placed& p : placed)
            if (p.name == name) return &p;
        return nullptr;
    }
};

Entities entitiesOf(const std::string& file) {
    Entities found;
    TiXmlDocument doc(file.c_str());
    EXPECT_TRUE(doc.LoadFile()) << file;
    const TiXmlElement* root = doc.FirstChildElement("mapEntities");
    if (!root) return found;
    for (const TiXmlElement* e = root->FirstChildElement("entity"); e; e = e->NextSiblingElement("entity")) {
        Placed p;
        p.name = e->Attribute("name") ? e->Attribute("name") : "";
        e->QueryIntAttribute("x", &p.x);
        e->QueryIntAttribute("y", &p.y);
        found.placed.push_back(p);
    }
    for (const TiXmlElement* a = root->FirstChildElement("adder"); a; a = a->NextSiblingElement("adder"))
        for (const TiXmlElement* c = a->FirstChildElement("adderentity"); c;
             c = c->NextSiblingElement("adderentity"))
            found.added.push_back(c->Attribute("name") ? c->Attribute("name") : "");
    return found;
}

// The level element of a level's definition.
std::map<std::string, std::string> definitionOf(const std::string& file) {
    std::map<std::string, std::string> attributes;
    TiXmlDocument doc(file.c_str());
    EXPECT_TRUE(doc.LoadFile()) << file;
    const TiXmlElement* root = doc.FirstChildElement("leveldef");
    const TiXmlElement* level = root ? root->FirstChildElement("level") : nullptr;
    for (const TiXmlAttribute* a = level ? level->FirstAttribute() : nullptr; a; a = a->Next())
        attributes[a->Name()] = a->Value();
    return attributes;
}

// The ward of a day, from 1, by the music each ward plays; 0 for none.
int wardOf(const std::map<std::string, std::string>& definition) {
    const std::map<std::string, int> wards = {{"classic", 1}, {"kids", 2}, {"jungle", 3}, {"sanatory", 4}};
    const auto music = definition.find("music");
    const auto ward = music == definition.end() ? wards.end() : wards.find(music->second);
    return ward == wards.end() ? 0 : ward->second;
}

TEST(WorldMaps, EachDayComesAfterAMapWithItsButtonsItsDotsAndItsStarOverTheWard) {
    for (const char* difficulty : kDifficulties) {
        SCOPED_TRACE(difficulty);
        CLevelList list;
        list.load(folder(difficulty) + "levellist.xml");
        int daysBefore = 0, maps = 0;
        for (uint16_t i = 1; i < list.size(); ++i) {
            const std::string base = folder(difficulty) + list.name(i);
            std::map<std::string, std::string> def = definitionOf(base + "_defs.xml");
            const bool day = def.count("time") && std::stoi(def.at("time")) > 0;
            if (!day) continue;
            const bool tutorial = def["name"] == "Tutorial";
            // The tutorial comes first of all the days.
            EXPECT_EQ(tutorial, maps == 0);
            SCOPED_TRACE(list.name(i));
            const std::string before = folder(difficulty) + list.name(static_cast<uint16_t>(i - 1));
            const Entities map = entitiesOf(before + "_entities.xml");
            ASSERT_NE(map.first("PLAYBUTTON"), nullptr) << "no world map before the day";
            ++maps;
            EXPECT_EQ(definitionOf(before + "_defs.xml")["music"], "map");
            for (const char* needed : {"MAPSTAR", "UPGRADE", "MAINMENUBUTTON", "KURZOR"})
                EXPECT_EQ(map.count(needed), 1) << needed;
            // One dot per day won so far: the newest waits in an adder, the others stand.
            const int newest = daysBefore > 0 ? 1 : 0;
            EXPECT_EQ(map.count("LEVELCOMPLETED"), daysBefore - newest);
            EXPECT_EQ(map.added, std::vector<std::string>(newest, "LEVELCOMPLETED"));
            // The ward building nearest the star is the one of the day that follows.
            const Placed* star = map.first("MAPSTAR");
            ASSERT_NE(star, nullptr);
            std::string nearest;
            double best = std::numeric_limits<double>::max();
            for (int w = 1; w <= 4; ++w) {
                const Placed* clinic = map.first("MAPCLINIC" + std::to_string(w));
                ASSERT_NE(clinic, nullptr) << w;
                const double d = std::hypot(clinic->x + 80 - (star->x + 24), clinic->y + 60 - (star->y + 24));
                if (d < best) {
                    best = d;
                    nearest = clinic->name;
                }
            }
            EXPECT_EQ(nearest, "MAPCLINIC" + std::to_string(wardOf(def)));
            if (!tutorial) ++daysBefore;
        }
        EXPECT_EQ(maps, 33);
    }
}

} // namespace
