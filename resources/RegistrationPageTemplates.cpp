/*
 * Holds the layouts of the six registration pages, from the intro to the send page, as constant
 * data and returns them as one group. Each control array becomes a row of kTemplates, from which
 * DialogTemplates::Find picks a page by its id. RegUserPage and RegSupplierPage name the controls
 * of their arrays in their own field lists and tie them to record rows, so ids have to agree on
 * both sides: the edit box kRegLastName here is record row 1 there. Array order is the tab order,
 * as in Win32 dialogs, so a new field belongs at its place in the reading order.
 */
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

namespace {
using namespace ControlFlag;
using namespace ControlId;

// These pages are children without a caption, like the configuration pages, and keep the same
// button row at y 234 with x 65, 122 and 193, so the buttons stay put when a configuration run
// goes on into registration. The send page differs in one point: its middle button has the id kOk
// and the text Finish where the others have kNext, so a handler for kNext alone would not notice
// it.
constexpr uint32_t kPageStyle = DialogStyle::kChild | DialogStyle::kVisible;
// The layout depends on this font's 8-unit text line. Edit boxes are 12 high and their labels
// start 2 units lower, so the text lines up: on the company page the label Name is at y 52 beside
// a box at y 50, and 2 + 8 + 2 = 12. A combo box's height counts the opened list, as in Win32: the
// one for planned units starts at 172 and with 70 units reaches 242, over the buttons, but only
// while it is open.
constexpr const char* kPageFont = "MS Sans Serif";
// Leaves out kNumeric, which the number boxes of the configuration pages have, so the flags do not
// keep a dial prefix such as *70 from being entered. The phone, zip, month and year boxes are
// equally unrestricted, and no row here sets a length limit, not even for the middle initial. The
// combo boxes take kTabStop alone. Without kSorted their entries keep the order in which they are
// added, which matters for RegSupplierPage::kPlansItems: sorted as text, "11+" would come before
// "2".
constexpr uint32_t kEditFlags = kBorder | kTabStop;

// Registration intro page, at the end of a configuration run.
constexpr ControlTemplate kRegIntroPage[] = {
    {kTitle, ControlKind::Static, "Corvane Registration", 7, 7, 236, 21},
    {kStaticId, ControlKind::Static,
        "You will now be asked for user, company, and supplier information in order to register your "
        "Corvane. Once the information has been entered, it will be electronically sent directly to "
        "Norvale.",
        7, 36, 236, 40},
    {kStaticId, ControlKind::Static,
        "If you do not want to register your Corvane at this time, select Skip Registration. You can "
        "register at a later time by rerunning the Corvane Setup Wizard and selecting Register the "
        "Corvane on the tools menu.",
        7, 84, 236, 48},
    {kRegisterLater, ControlKind::PushButton, "Register Later", 7, 140, 70, 14, kTabStop},
    {kPrevious, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kTabStop | kGroup},
    {kNext, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault | kTabStop},
    {kCancel, ControlKind::PushButton, "Cancel", 193, 234, 50, 14, kTabStop},
};

// Registration user page.
constexpr ControlTemplate kRegUserPage[] = {
    {kTitle, ControlKind::Static, "Register Corvane User Information", 7, 7, 236, 21},
    {kStaticId, ControlKind::Static, "Please supply some information about yourself.", 7, 32, 236, 10},
    {kStaticId, ControlKind::GroupBox, "Your Name", 7, 48, 236, 62},
    {kStaticId, ControlKind::Static, "Last", 15, 62, 50, 8},
    {kRegLastName, ControlKind::Edit, "", 70, 60, 165, 12, kEditFlags | kGroup},
    {kStaticId, ControlKind::Static, "First", 15, 78, 50, 8},
    {kRegFirstName, ControlKind::Edit, "", 70, 76, 165, 12, kEditFlags},
    {kStaticId, ControlKind::Static, "Middle Initial", 15, 94, 50, 8},
    {kRegMiddleInitial, ControlKind::Edit, "", 70, 92, 20, 12, kEditFlags},
    {kStaticId, ControlKind::GroupBox, "Your Phone", 7, 116, 236, 28},
    {kRegPhoneNumber, ControlKind::Edit, "", 70, 128, 165, 12, kEditFlags},
    {kStaticId, ControlKind::GroupBox, "Your Position", 7, 150, 236, 46},
    {kStaticId, ControlKind::Static, "Title", 15, 164, 50, 8},
    {kRegTitle, ControlKind::Edit, "", 70, 162, 165, 12, kEditFlags},
    {kStaticId, ControlKind::Static, "Department", 15, 180, 50, 8},
    {kRegDepartment, ControlKind::Edit, "", 70, 178, 165, 12, kEditFlags},
    {kPrevious, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kTabStop | kGroup},
    {kNext, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault | kTabStop},
    {kCancel, ControlKind::PushButton, "Cancel", 193, 234, 50, 14, kTabStop},
};

// Registration company page.
constexpr ControlTemplate kRegCompanyPage[] = {
    {kTitle, ControlKind::Static, "Register Corvane Company Information", 7, 7, 236, 21},
    {kStaticId, ControlKind::Static, "Please supply some information about your company.", 7, 32, 236, 10},
    {kStaticId, ControlKind::Static, "Name", 15, 52, 50, 8},
    {kRegCompanyName, ControlKind::Edit, "", 70, 50, 165, 12, kEditFlags | kGroup},
    {kStaticId, ControlKind::Static, "Address", 15, 70, 50, 8},
    {kRegAddress1, ControlKind::Edit, "", 70, 68, 165, 12, kEditFlags},
    {kRegAddress2, ControlKind::Edit, "", 70, 84, 165, 12, kEditFlags},
    {kStaticId, ControlKind::Static, "City", 15, 104, 50, 8},
    {kRegCity, ControlKind::Edit, "", 70, 102, 165, 12, kEditFlags},
    {kStaticId, ControlKind::Static, "State", 15, 122, 50, 8},
    {kRegState, ControlKind::Edit, "", 70, 120, 165, 12, kEditFlags},
    {kStaticId, ControlKind::Static, "Zip", 15, 140, 50, 8},
    {kRegZip, ControlKind::Edit, "", 70, 138, 165, 12, kEditFlags},
    {kStaticId, ControlKind::Static, "Country", 15, 158, 50, 8},
    {kRegCountry, ControlKind::Edit, "", 70, 156, 165, 12, kEditFlags},
    {kStaticId, ControlKind::Static, "Size", 15, 176, 50, 8},
    {kRegCompanySize, ControlKind::ComboBox, "", 70, 174, 70, 60, kTabStop},
    {kStaticId, ControlKind::Static, "(Number of employees)", 146, 176, 90, 8},
    {kPrevious, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kTabStop | kGroup},
    {kNext, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault | kTabStop},
    {kCancel, ControlKind::PushButton, "Cancel", 193, 234, 50, 14, kTabStop},
};

// Registration supplier page.
constexpr ControlTemplate kRegSupplierPage[] = {
    {kTitle, ControlKind::Static, "Register Corvane Supplier Information", 7, 7, 236, 21},
    {kStaticId, ControlKind::Static, "Please supply some information about your Corvane supplier.", 7, 32, 236, 10},
    {kStaticId, ControlKind::Static, "Name", 15, 52, 50, 8},
    {kRegSupplierName, ControlKind::Edit, "", 70, 50, 165, 12, kEditFlags | kGroup},
    {kStaticId, ControlKind::Static, "State", 15, 70, 50, 8},
    {kRegSupplierState, ControlKind::Edit, "", 70, 68, 165, 12, kEditFlags},
    {kStaticId, ControlKind::Static, "Country", 15, 88, 50, 8},
    {kRegSupplierCountry, ControlKind::Edit, "", 70, 86, 165, 12, kEditFlags},
    {kStaticId, ControlKind::GroupBox, "Approximate Purchase Date", 7, 108, 236, 46},
    {kStaticId, ControlKind::Static, "Month", 15, 122, 50, 8},
    {kRegPurchaseMonth, ControlKind::Edit, "", 70, 120, 165, 12, kEditFlags},
    {kStaticId, ControlKind::Static, "Year", 15, 138, 50, 8},
    {kRegPurchaseYear, ControlKind::Edit, "", 70, 136, 165, 12, kEditFlags},
    {kStaticId, ControlKind::GroupBox, "Additional Units Planned for Purchase", 7, 160, 236, 30},
    {kRegUnitsPlanned, ControlKind::ComboBox, "", 70, 172, 100, 70, kTabStop},
    {kPrevious, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kTabStop | kGroup},
    {kNext, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault | kTabStop},
    {kCancel, ControlKind::PushButton, "Cancel", 193, 234, 50, 14, kTabStop},
};

// Dialing options of the registration call.
constexpr ControlTemplate kRegDialOptionsPage[] = {
    {kTitle, ControlKind::Static, "Select Dialing Options", 7, 7, 236, 21},
    {kStaticId, ControlKind::Static, "You may enable a prefix to reach an outside line and/or to disable call waiting.",
        7, 32, 236, 20},
    {kUseOutsideLinePrefix, ControlKind::CheckBox, "Use the following prefix to reach an outside line.", 10, 66, 180,
        10, kAutoCheck | kTabStop | kGroup},
    {kOutsideLinePrefix, ControlKind::Edit, "", 195, 64, 45, 12, kEditFlags},
    {kUseCallWaitingPrefix, ControlKind::CheckBox, "Use the following prefix to disable call waiting.", 10, 90, 180, 10,
        kAutoCheck | kTabStop},
    {kCallWaitingPrefix, ControlKind::Edit, "", 195, 88, 45, 12, kEditFlags},
    {kPrevious, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kTabStop | kGroup},
    {kNext, ControlKind::PushButton, "Next >", 122, 234, 50, 14, kDefault | kTabStop},
    {kCancel, ControlKind::PushButton, "Cancel", 193, 234, 50, 14, kTabStop},
};

// Registration send page: the step labels are created disabled and lit as the call goes on;
// 1125 holds the progress bar of the upload.
constexpr ControlTemplate kRegSendPage[] = {
    {kTitle, ControlKind::Static, "Send Corvane Registration", 7, 7, 236, 21},
    {kStaticId, ControlKind::Static,
        "The registration data previously entered will now be sent using the Corvane and your ISDN "
        "line. The call is to an 800 number and you should not incur any charges for this call.",
        7, 32, 236, 34},
    {kStaticId, ControlKind::Static,
        "Select Finish to begin sending the registration data.  Select Cancel if you want to send the "
        "data at a later time.",
        7, 70, 236, 26},
    {kSendStage1Number, ControlKind::Static, "1.", 16, 104, 12, 8, kDisabled},
    {kSendStage1Text, ControlKind::Static, "Dialing the registration server.", 30, 104, 200, 8, kDisabled},
    {kSendStage2Number, ControlKind::Static, "2.", 16, 120, 12, 8, kDisabled},
    {kSendStage2Text, ControlKind::Static, "Connecting to the registration server.", 30, 120, 200, 8, kDisabled},
    {kSendStage3Number, ControlKind::Static, "3.", 16, 136, 12, 8, kDisabled},
    {kSendStage3Text, ControlKind::Static, "Logging onto the registration server.", 30, 136, 200, 8, kDisabled},
    {kSendStage4Number, ControlKind::Static, "4.", 16, 152, 12, 8, kDisabled},
    {kSendStage4Text, ControlKind::Static, "Sending the registration data.", 30, 152, 200, 8, kDisabled},
    {kSendProgress, ControlKind::Static, "", 30, 164, 200, 10},
    {kSendStage5Number, ControlKind::Static, "5.", 16, 184, 12, 8, kDisabled},
    {kSendStage5Text, ControlKind::Static, "Logging off the registration server.", 30, 184, 200, 8, kDisabled},
    {kSendStage6Number, ControlKind::Static, "6.", 16, 200, 12, 8, kDisabled},
    {kSendStage6Text, ControlKind::Static, "Hanging up the line.", 30, 200, 200, 8, kDisabled},
    {kPrevious, ControlKind::PushButton, "< Previous", 65, 234, 50, 14, kTabStop | kGroup},
    {kOk, ControlKind::PushButton, "Finish", 122, 234, 50, 14, kDefault | kTabStop},
    {kCancel, ControlKind::PushButton, "Cancel", 193, 234, 50, 14, kTabStop},
};

// Order here is not the order of the wizard: the intro page is fourth, yet it leads into the
// others. Each page finds its successor in code, as RegUserPage does with the company page, so
// moving a row changes nothing for the user. The send page's steps each have two labels, a number
// and a text with separate ids, and both have to be enabled to light a step. Steps are 16 units
// apart (104, 120, 136, 152), except that the fifth is at 184, because the progress area fills 164
// to 174 between them.
constexpr DialogTemplate kTemplates[] = {
    {TemplateId::kRegUserPage, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kRegUserPage},
    {TemplateId::kRegCompanyPage, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kRegCompanyPage},
    {TemplateId::kRegSupplierPage, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kRegSupplierPage},
    {TemplateId::kRegIntroPage, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kRegIntroPage},
    {TemplateId::kRegSendPage, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kRegSendPage},
    {TemplateId::kRegDialOptionsPage, "", 116, 0, 250, 255, kPageStyle, kPageFont, 8, kRegDialOptionsPage},
};
} // namespace

// kTemplateGroups lists this function ahead of ConfigPageTemplates, so if a page id ever appeared
// in both groups, Find would return the registration page. The dialing options page shares control
// ids such as kOutsideLinePrefix with the test parameters page, which does no harm to Find, since
// it compares template ids only.
std::span<const DialogTemplate> RegistrationPageTemplates()
{
    // Refers to this file's own table of six rows, which the unnamed namespace keeps apart from
    // the kTemplates of the configuration pages. The rows are constants with static storage, so
    // the view can be kept and must not be freed.
    return kTemplates;
}
