// The profiles panel: choosing, renaming and resetting a profile, and the files each of them changes.
#include "MenuWorld.h"

#include <screens/MainMenu.h>
#include <screens/OptionsMenus.h>
#include <screens/ProfilesMenu.h>

namespace {

// Presses the profile panel's buttons, types into its name box and compares the result with both
// the live profile manager and the files in the user folder. useProfiles() writes the two list
// files and reloads the manager, openPanel() then starts a new main menu on that state, and
// choose() must come before enterName(), because the name box appears only once a profile has been
// pressed. Presses and renames replace parts of the panel, so the helpers search for the entities
// anew at each call. Profiles are identified by position from 0, since names may repeat.
const char* const kTakenMessage = "This name already exists,| please pick another.";

class ProfilesMenu : public MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        useProfiles("player1\r\nplayer2\r\nplayer3\r\nplayer4\r\nplayer5\r\nplayer6", "player1");
    }
    // The list files sit in the user folder, so they are removed here to keep a later load from
    // picking up this test's names.
    void TearDown() override {
        KFile::remove(userFilePath("profiles.txt"));
        KFile::remove(userFilePath("lastprofile.txt"));
        MenuWorld::TearDown();
    }
    // Both files are written before the reload, so disk and manager agree when a test starts.
    // load() answers 0 on success. A failed assertion leaves only this helper.
    void useProfiles(const std::string& list, const std::string& last) {
        ASSERT_TRUE(KFile::writeAtomic(userFilePath("profiles.txt"), list));
        ASSERT_TRUE(KFile::writeAtomic(userFilePath("lastprofile.txt"), last));
        ASSERT_EQ(app.profileManager()->load(), 0);
    }
    // The marker tells an absent file from an empty one and shows up clearly in a failed
    // comparison.
    static std::string file(const std::string& name) {
        std::string text;
        return KFile::readAll(userFilePath(name), text) ? text : "<missing>";
    }
    // The folder is named after the position, not the profile's name: position 1 keeps its files
    // in folder "1" through every rename.
    static std::string folderFile(int position, const char* name) {
        return userFolderPath() + "\\" + std::to_string(position) + "\\" + name;
    }
    CMapEntity* panel() const { return find(CMapEntity_ProfilesMenu::kTypeId); }
    // Matches on position, so equal captions do not confuse it. Dead buttons are skipped because a
    // replaced one can still be in the panel's contents. Null when the panel is closed or the list
    // is shorter.
    CMapEntity_MenuButtonProfile* profileButton(int position) const {
        CMapEntity* p = panel();
        if (!p) return nullptr;
        for (size_t i = 1; i < p->contentCount(); ++i)
            if (auto* b = dynamic_cast<CMapEntity_MenuButtonProfile*>(p->contentAt(i)))
                if (b->profilePosition == position && !b->isDead()) return b;
        return nullptr;
    }
    // Null both without a panel and with a panel that has no box; after a rename or a reset the
    // tests expect the latter.
    CMapEntity_MenuInputboxName* nameBox() const {
        CMapEntity* p = panel();
        return p ? dynamic_cast<CMapEntity_MenuInputboxName*>(p->findChildByTypeId(227)) : nullptr;
    }
    // Starting the menu afresh closes whatever an earlier round left open, so the press on the
    // toggling button opens the panel every time.
    void openPanel() {
        startOnMainMenu();
        clickOn(find(CMapEntity_MainMenu::kTypeId)->findChildByTypeId(237));
        ASSERT_NE(panel(), nullptr);
    }
    // The press also makes the profile active and writes lastprofile.txt, before anything is
    // typed.
    void choose(int position) {
        clickOn(profileButton(position));
        ASSERT_NE(nameBox(), nullptr);
    }
    // Focuses the box, empties it and types the text.
    void enterName(const std::string& text) {
        clickOn(nameBox());
        // Typing gets at most seven characters into the box, so eight presses clear any name of
        // that length and one more does no harm.
        for (int i = 0; i < 8; ++i)
            key(K_KEY_BACKSPACE);
        type(text);
    }
    std::vector<std::string> names() const { return app.profileManager()->names; }
    // Positions without a button are left out, so a list of three names gives three captions.
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (int i = 0; i < 6; ++i)
            if (CMapEntity_MenuButtonProfile* b = profileButton(i)) out.push_back(b->caption());
        return out;
    }
    CMapEntity_MenuMessageWindow* message() const {
        return dynamic_cast<CMapEntity_MenuMessageWindow*>(find(CMapEntity_MenuMessageWindow::kTypeId));
    }
};

TEST_F(ProfilesMenu, ChangePlayerOpensAPanelWithAButtonPerProfileAndASecondPressClosesIt) {
    openPanel();
    EXPECT_EQ(panel()->x(), 340);
    EXPECT_EQ(panel()->y(), 53);
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(profileButton(i), nullptr);
        EXPECT_EQ(profileButton(i)->caption(), "player" + std::to_string(i + 1));
        // The six buttons are 50 pixels apart, from 74 down to 74 + 50 * 5 = 324, which leaves the
        // name box at 400 below them.
        EXPECT_EQ(profileButton(i)->y() - panel()->y(), 74 + 50 * i);
    }
    EXPECT_NE(panel()->findChildByTypeId(389), nullptr);
    clickOn(find(CMapEntity_MainMenu::kTypeId)->findChildByTypeId(237));
    EXPECT_EQ(panel(), nullptr);

    // Over the options panel, the options close and the profiles open.
    clickOn(find(CMapEntity_MainMenu::kTypeId)->findChildByTypeId(219));
    ASSERT_NE(find(CMapEntity_OptionsMenu::kTypeId), nullptr);
    clickOn(find(CMapEntity_MainMenu::kTypeId)->findChildByTypeId(237));
    EXPECT_EQ(find(CMapEntity_OptionsMenu::kTypeId), nullptr);
    EXPECT_NE(panel(), nullptr);
}

TEST_F(ProfilesMenu, ChoosingAProfileMakesItActiveAndMovesTheNameBoxToIt) {
    openPanel();
    choose(1);
    // A second choice, because only then are there earlier controls to replace; a single press
    // could not show a duplicate label, box or reset button.
    choose(2);
    EXPECT_EQ(app.profileManager()->activeIndex, 2);
    EXPECT_EQ(file("lastprofile.txt"), "player3");
    EXPECT_EQ(nameBox()->text(), "player3");
    EXPECT_EQ(nameBox()->y() - panel()->y(), 400);
    ASSERT_NE(panel()->findChildByTypeId(241), nullptr);
    EXPECT_EQ(panel()->findChildByTypeId(241)->y() - panel()->y(), 450);
    // One label, one box, one reset button: the first press's are gone.
    int labels = 0, boxes = 0, resets = 0;
    for (size_t i = 1; i < panel()->contentCount(); ++i) {
        CMapEntity* c = panel()->contentAt(i);
        // Controls from the first press may still be listed until they are cleared away, so only
        // living ones count.
        if (c->isDead()) continue;
        auto* text = dynamic_cast<CMapEntity_TextBox*>(c);
        labels += text && text->text() == "Change name to:";
        boxes += c->typeId() == 227;
        resets += c->typeId() == 241;
    }
    EXPECT_EQ(labels, 1);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(resets, 1);
    // Nothing was made inactive.
    EXPECT_TRUE(allActive());
}

TEST_F(ProfilesMenu, TheNameBoxRenamesOrRefuses) {
    const std::string defaults = "player1\r\nplayer2\r\nplayer3\r\nplayer4\r\nplayer5\r\nplayer6";
    struct Case {
        const char* what;
        int position;
        std::string typed;
        int32_t finalKey;
        std::string listAfter; // profiles.txt
        std::string lastAfter; // lastprofile.txt
        bool refused;          // the message window shows
        std::string boxAfter;  // "" when the panel was rebuilt without the box
    };
    // choose() has already written the pressed profile to lastprofile.txt, so a refused or
    // abandoned edit of position 1 still leaves "player2" there. A profile's own name is refused
    // like any taken one. The comparison minds upper and lower case, so "Player1" passes beside
    // "player1". An empty name changes nothing and brings no message, and Escape puts the old name
    // back.
    const Case cases[] = {
        {"new name", 1, "Ann", K_KEY_ENTER, "player1\r\nAnn\r\nplayer3\r\nplayer4\r\nplayer5\r\nplayer6",
         "Ann", false, ""},
        {"taken name", 1, "player3", K_KEY_ENTER, defaults, "player2", true, "player2"},
        {"own name", 0, "player1", K_KEY_ENTER, defaults, "player1", true, "player1"},
        {"other case", 2, "Player1", K_KEY_ENTER,
         "player1\r\nplayer2\r\nPlayer1\r\nplayer4\r\nplayer5\r\nplayer6", "Player1", false, ""},
        {"empty name", 1, "", K_KEY_ENTER, defaults, "player2", false, "player2"},
        {"escape", 3, "Zed", K_KEY_ESCAPE, defaults, "player4", false, "player4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An accepted name changes the files, so every case starts again from the default list.
        useProfiles(defaults, "player1");
        openPanel();
        choose(c.position);
        enterName(c.typed);
        key(c.finalKey);
        EXPECT_EQ(file("profiles.txt"), c.listAfter);
        EXPECT_EQ(file("lastprofile.txt"), c.lastAfter);
        EXPECT_EQ(app.profileManager()->activeProfileName(), c.lastAfter);
        // Must stop the test on a mismatch, since the next lines read through message().
        ASSERT_EQ(message() != nullptr, c.refused);
        if (c.refused) {
            EXPECT_EQ(message()->text(), kTakenMessage);
            // While the message is up it is the only active top-level entity, so the menu and the
            // panel beneath it take no input.
            EXPECT_EQ(activeTopLevel(), std::vector<std::string>{"MENUMESSAGEWINDOW"});
        }
        // An empty boxAfter can stand for "no box" because no case expects a box that is there but
        // empty.
        if (c.boxAfter.empty()) {
            EXPECT_EQ(nameBox(), nullptr);
            EXPECT_EQ(profileButton(c.position)->caption(), c.typed);
        } else {
            ASSERT_NE(nameBox(), nullptr);
            EXPECT_EQ(nameBox()->text(), c.boxAfter);
        }
    }
}

// The box takes letters, digits, "@" and "/" up to one less than its maximum length, and nothing while it
// has no focus.
TEST_F(ProfilesMenu, TheNameBoxTakesSevenLettersDigitsAtAndSlashOnly) {
    struct Case {
        const char* what;
        std::string typed;
        std::string text;
    };
    // The refused characters are the direct neighbours of the accepted ranges: "?" comes before
    // "@", "[" after "Z", "`" before "a", "{" after "z", ":" after "9" and "." before "/". In
    // "@/09AZaz" the final "z" is lost to the length, being the eighth character. The literal is
    // split after \xe9 because "d" is a hex digit and would otherwise be read as part of the
    // escape.
    const Case cases[] = {
        {"seven of ten", "abcdefghij", "abcdefg"},
        {"range ends", "@/09AZaz", "@/09AZa"},
        {"just outside each range", "?[`{:.", ""},
        {"space, punctuation and bytes above 127",
         "a b!c-\xe9"
         "d",
         "abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useProfiles("player1\r\nplayer2\r\nplayer3\r\nplayer4\r\nplayer5\r\nplayer6", "player1");
        openPanel();
        choose(0);
        enterName(c.typed);
        EXPECT_EQ(nameBox()->text(), c.text);
    }
    // Without the focus, before the first click and after Escape, characters and Backspace are ignored.
    useProfiles("player1\r\nplayer2\r\nplayer3\r\nplayer4\r\nplayer5\r\nplayer6", "player1");
    openPanel();
    choose(0);
    type("abc");
    key(K_KEY_BACKSPACE);
    EXPECT_EQ(nameBox()->text(), "player1");
    clickOn(nameBox());
    // Escape takes the focus away but leaves the box in place, so the same keys are tried on a box
    // that once had it.
    key(K_KEY_ESCAPE);
    type("xyz");
    key(K_KEY_BACKSPACE);
    EXPECT_EQ(nameBox()->text(), "player1");
}

TEST_F(ProfilesMenu, ResetAsksThenWipesTheProfilesFilesAndGivesItsDefaultNameBack) {
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        // "Bob" differs from the default name of position 1, so a restored name can be told from
        // an untouched one.
        useProfiles("player1\r\nBob\r\nplayer3\r\nplayer4\r\nplayer5\r\nplayer6", "player1");
        // Folder 1 belongs to the profile being reset; folder 0 is there to show that no other
        // profile loses its files.
        for (int position : {0, 1})
            for (const char* f : {"audio.cfg", "video.cfg", "save.dat"})
                ASSERT_TRUE(KFile::writeAtomic(folderFile(position, f), "x"));
        openPanel();
        choose(1);
        clickOn(panel()->findChildByTypeId(241));
        CMapEntity* question = find(CMapEntity_MenuQuestionWindowRemProfile::kTypeId);
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(activeTopLevel(), std::vector<std::string>{"MENUQUESTIONWINDOWREMPROFILE"});
        // Child 254 confirms the question and 255 declines it.
        clickOn(question->findChildByTypeId(yes ? 254 : 255));
        step(10);
        EXPECT_EQ(find(CMapEntity_MenuQuestionWindowRemProfile::kTypeId), nullptr);
        EXPECT_TRUE(allActive());
        for (const char* f : {"audio.cfg", "video.cfg", "save.dat"}) {
            EXPECT_EQ(KFile::exists(folderFile(1, f)), !yes) << f;
            EXPECT_TRUE(KFile::exists(folderFile(0, f))) << f;
        }
        // The default name is built from the position plus one, so position 1 becomes "player2"
        // again.
        const std::string second = yes ? "player2" : "Bob";
        EXPECT_EQ(names()[1], second);
        EXPECT_EQ(file("profiles.txt"),
                  "player1\r\n" + second + "\r\nplayer3\r\nplayer4\r\nplayer5\r\nplayer6");
        // The active profile is stored by name, so this file has to follow the restored name as
        // well.
        EXPECT_EQ(file("lastprofile.txt"), second);
        if (yes) {
            // The panel is rebuilt with the new name and without the name box; the menu has no CONTINUE.
            EXPECT_EQ(profileButton(1)->caption(), "player2");
            EXPECT_EQ(nameBox(), nullptr);
            EXPECT_EQ(find(CMapEntity_MainMenu::kTypeId)->findChildByTypeId(257), nullptr);
        }
        // Clears what either answer left behind, so the files do not linger for the next round or
        // another test.
        for (int position : {0, 1})
            for (const char* f : {"audio.cfg", "video.cfg", "save.dat"})
                KFile::remove(folderFile(position, f));
    }
}

// Two equal names (a reset can make them): the menu acts on the button pressed, not on the first match.
TEST_F(ProfilesMenu, EqualNamesAreChosenRenamedAndResetByPosition) {
    useProfiles("player3\r\nplayer2\r\nplayer3\r\nplayer4\r\nplayer5\r\nplayer6", "player2");
    // The file marks the folder of the first "player3". A reset that searched by name would stop
    // at position 0 and delete it.
    ASSERT_TRUE(KFile::writeAtomic(folderFile(0, "save.dat"), "x"));
    openPanel();
    choose(2);
    EXPECT_EQ(app.profileManager()->activeIndex, 2);
    clickOn(panel()->findChildByTypeId(241));
    clickOn(find(CMapEntity_MenuQuestionWindowRemProfile::kTypeId)->findChildByTypeId(254));
    EXPECT_TRUE(KFile::exists(folderFile(0, "save.dat")));
    EXPECT_EQ(names()[0], "player3");
    // Resetting position 2 gave it "player3" back, so the names are still equal and the rename
    // below is a real choice between the two.
    choose(0);
    EXPECT_EQ(app.profileManager()->activeIndex, 0);
    enterName("Cleo");
    key(K_KEY_ENTER);
    EXPECT_EQ(file("profiles.txt"), "Cleo\r\nplayer2\r\nplayer3\r\nplayer4\r\nplayer5\r\nplayer6");
    KFile::remove(folderFile(0, "save.dat"));
}

// A list damaged by hand (a 14-character name reads as that name and an empty one) is shown and used
// without ending the game.
TEST_F(ProfilesMenu, ADamagedListNeverEndsTheGame) {
    // Two lines become three entries, which moves "player2" from position 1 to position 2 and
    // leaves an empty name to press at position 1.
    useProfiles("abcdefghijklmn\r\nplayer2", "player2");
    ASSERT_EQ(names(), (std::vector<std::string>{"abcdefghijklmn", "", "player2"}));
    openPanel();
    EXPECT_EQ(captions(), (std::vector<std::string>{"abcdefghijklmn", "", "player2"}));
    choose(1);
    EXPECT_EQ(app.profileManager()->activeIndex, 1);
    // The box has no focus yet, so this Enter must do nothing; the one after enterName() submits
    // an empty name and must bring no message either, although the list already holds an empty
    // name.
    key(K_KEY_ENTER);
    enterName("");
    key(K_KEY_ENTER);
    EXPECT_EQ(message(), nullptr);
    EXPECT_EQ(nameBox()->text(), "");
    clickOn(panel()->findChildByTypeId(241));
    clickOn(find(CMapEntity_MenuQuestionWindowRemProfile::kTypeId)->findChildByTypeId(254));
    // The reset names position 1 "player2" without minding that position 2 has that name, which is
    // how a list comes to hold equal names.
    EXPECT_EQ(names(), (std::vector<std::string>{"abcdefghijklmn", "player2", "player2"}));
    EXPECT_EQ(file("lastprofile.txt"), "player2");
}

} // namespace
