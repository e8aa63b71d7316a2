/*
 * Compares the dialog templates built into the program with the source text that refers to them.
 * Names and numbers are parsed out of ResourceIds.h with regular expressions, because the
 * constants' names do not exist at run time, and the window classes' sources are searched for the
 * control names they use. The templates themselves are reached through AllTemplates or the lookup
 * by id. Since the parsing depends on how the sources are spelled, the tests that use it also
 * check that it found something.
 */
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string and no error, so callers have to notice
// missing text themselves.
std::string ReadSource(const fs::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The names and numbers of one namespace of ResourceIds.h, as the code spells them.
std::map<std::string, int> IdsOf(const std::string& space)
{
    const std::string text = ReadSource(fs::path(CORVANE_SOURCE_DIR) / "resources/ResourceIds.h");
    std::map<std::string, int> ids;
    // The match is exact, including the space before the brace. A namespace spelled otherwise
    // gives an empty map.
    const size_t begin = text.find("namespace " + space + " {");
    if (begin == std::string::npos)
        return ids;
    // The body ends at the first closing brace that starts a line. If there is none, the length
    // becomes huge and substr cuts it at the end of the text.
    const std::string body = text.substr(begin, text.find("\n}", begin) - begin);
    // Takes plain decimal numbers only: "constexpr int kFoo = -1;" gives kFoo and -1, while a
    // hexadecimal value or an expression is left out of the map.
    const std::regex entry(R"(constexpr int (k\w+) = (-?\d+);)");
    for (std::sregex_iterator it(body.begin(), body.end(), entry), end; it != end; ++it)
        ids[(*it)[1]] = std::stoi((*it)[2]);
    return ids;
}

std::vector<const DialogTemplate*> AllTemplates()
{
    std::vector<const DialogTemplate*> all;
    // The group is a copy that ends with each round, so the pointers stay valid only as long as a
    // group refers to templates stored elsewhere. A new group of templates has to be added to this
    // list, or its ids are counted 0 times in the test below.
    for (auto group : {FrameTemplates(), PopupTemplates(), SerialSettingsTemplates(), SetupPageTemplates(),
             RegistrationPageTemplates(), ConfigPageTemplates(), ToolsPageTemplates()})
        for (const DialogTemplate& dialogTemplate : group)
            all.push_back(&dialogTemplate);
    return all;
}

const ControlTemplate* FindControl(const DialogTemplate& dialogTemplate, int id)
{
    for (const ControlTemplate& control : dialogTemplate.controls)
        if (control.id == id)
            return &control;
    return nullptr;
}

TEST(DialogTemplatesTest, EveryTemplateIdNamesExactlyOneTemplate)
{
    const std::map<std::string, int> templateIds = IdsOf("TemplateId");
    // With an empty map the loop would check nothing.
    ASSERT_FALSE(templateIds.empty());
    const std::vector<const DialogTemplate*> all = AllTemplates();
    for (const auto& [name, id] : templateIds) {
        SCOPED_TRACE(name);
        int count = 0;
        for (const DialogTemplate* dialogTemplate : all)
            count += dialogTemplate->id == id;
        // A second template of that id would never be found: the lookup takes the first.
        EXPECT_EQ(count, 1);
    }
    // With every count at 1, equal sizes leave no room for an unnamed template. Two names sharing
    // one number show up here too: each counts 1, but there are more names than templates.
    EXPECT_EQ(all.size(), templateIds.size()) << "a template whose id ResourceIds.h does not name";
}

TEST(DialogTemplatesTest, ControlIdsAreUniqueWithinATemplate)
{
    for (const DialogTemplate* dialogTemplate : AllTemplates()) {
        std::set<int> seen;
        for (const ControlTemplate& control : dialogTemplate->controls) {
            // Static controls may share this id, so repeats of it are allowed.
            if (control.id == kStaticId)
                continue;
            EXPECT_TRUE(seen.insert(control.id).second)
                << "template " << dialogTemplate->id << " has control " << control.id << " twice";
        }
    }
}

// Every page shows its title in the title control (the title font, the transcript and the
// scripts' expect-page read it), and every button and choice has a text a script can name.
TEST(DialogTemplatesTest, PagesHaveTheirTitleAndEveryButtonItsText)
{
    for (const DialogTemplate* dialogTemplate : AllTemplates()) {
        SCOPED_TRACE("template " + std::to_string(dialogTemplate->id));
        // The child style tells a page, which sits inside another window and needs a title
        // control, from a window of its own, which needs a caption.
        const bool page = dialogTemplate->style & DialogStyle::kChild;
        if (page) {
            const ControlTemplate* title = FindControl(*dialogTemplate, ControlId::kTitle);
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->kind, ControlKind::Static);
            EXPECT_STRNE(title->text, "");
        } else {
            EXPECT_STRNE(dialogTemplate->caption, "") << "a window without a caption";
        }
        for (const ControlTemplate& control : dialogTemplate->controls) {
            const bool named = control.kind == ControlKind::PushButton || control.kind == ControlKind::CheckBox
                || control.kind == ControlKind::RadioButton;
            if (named) {
                EXPECT_NE(control.text, nullptr);
                // EXPECT_STRNE takes a null pointer as different from "", so null is turned into
                // "" here and fails as an empty text does.
                EXPECT_STRNE(control.text ? control.text : "", "") << "control " << control.id;
            }
        }
    }
}

// The code addresses controls by id (GetDlgItem, handlers, texts): an id missing from the page's
// template makes the call do nothing, silently. Each class that names its template
// (kTemplateId) may address only the controls of that template.
TEST(DialogTemplatesTest, EveryControlAWindowAddressesIsInItsTemplate)
{
    const std::map<std::string, int> controlIds = IdsOf("ControlId");
    const std::map<std::string, int> templateIds = IdsOf("TemplateId");
    // The first match in a header decides the template for the whole class; a header without this
    // exact spelling is skipped.
    const std::regex templateOf(R"(kTemplateId = TemplateId::(k\w+);)");
    // The search runs over raw text, so a control name in a comment counts as a use as well.
    const std::regex controlUse(R"(ControlId::(k\w+))");
    int checked = 0;
    for (const char* folder : {"app", "link", "setup", "tools", "registration"}) {
        // Looks at the folder itself, not at folders inside it.
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(CORVANE_SOURCE_DIR) / folder)) {
            if (entry.path().extension() != ".h")
                continue;
            const std::string header = ReadSource(entry.path());
            std::smatch match;
            if (!std::regex_search(header, match, templateOf))
                continue;
            SCOPED_TRACE(entry.path().filename().string());
            // Checked first because at() throws on a name that is not in the map.
            ASSERT_TRUE(templateIds.count(match[1]));
            const DialogTemplate* dialogTemplate = DialogTemplates::Find(templateIds.at(match[1]));
            ASSERT_NE(dialogTemplate, nullptr);
            fs::path source = entry.path();
            source.replace_extension(".cpp");
            // Header and source of the same name are searched as one text; a class without a .cpp
            // is checked by its header alone.
            const std::string text = header + (fs::exists(source) ? ReadSource(source) : "");
            for (std::sregex_iterator it(text.begin(), text.end(), controlUse), end; it != end; ++it) {
                const std::string name = (*it)[1];
                ASSERT_TRUE(controlIds.count(name)) << name;
                EXPECT_NE(FindControl(*dialogTemplate, controlIds.at(name)), nullptr)
                    << "ControlId::" << name << " is not in template " << dialogTemplate->id;
            }
            ++checked;
        }
    }
    // Should the spelling of kTemplateId change, every header would be skipped and the test would
    // pass without checking anything.
    EXPECT_GT(checked, 0) << "no window named its template";
}

TEST(DialogTemplatesTest, TheAboutItemHasItsText)
{
    EXPECT_NE(DialogTemplates::LoadString(StringId::kAboutItem), "");
}

} // namespace
