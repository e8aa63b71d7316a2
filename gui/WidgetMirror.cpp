/*
 * Turns notifications from the window model into Qt widgets, and signals from those widgets into
 * intents for the model. Created and Destroyed act at once, while Changed only queues the window;
 * Flush later lays out new message boxes, syncs the queued windows and moves the focus last. In
 * the other direction Connect wraps a click, a list choice or an edit in a function handed to the
 * sink, and that function reaches the model through DesktopInput when it runs. If the model
 * refuses a choice or an edit, the window is queued again so the next flush puts the model's state
 * back on screen. The maps from window to entry and from widget to window tie the two sides
 * together, and a parent has to be mirrored before its children.
 */
#include "gui/WidgetMirror.h"

#include "gui/Artwork.h"
#include "gui/ClipWidget.h"
#include "gui/ElidingComboBox.h"
#include "gui/GroupBoxWidget.h"
#include "gui/GuiMetrics.h"
#include "gui/GuiText.h"
#include "gui/ModelDrivenButton.h"
#include "platform/window/Desktop.h"
#include "platform/window/DesktopInput.h"
#include "platform/window/Dialog.h"
#include "platform/window/EditControl.h"
#include "platform/window/MessageBoxDialog.h"
#include "platform/window/WeakWindowRef.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShortcut>
#include <QStyle>

#include <algorithm>

namespace {

// A closed drop-down list is one line high; the template's height includes the dropped list.
constexpr int kClosedListHeight = 22;
// Message boxes: text wrapped at this width, margins and the OK button's size.
constexpr int kBoxTextWidth = 420;
// Two thirds of this, 12 pixels, is the space left below the button.
constexpr int kBoxMargin = 18;
constexpr int kBoxButtonWidth = 75;
constexpr int kBoxButtonHeight = 23;
constexpr int kBoxIconGap = 12;

// The platform style's icon for each kind of message box.
QStyle::StandardPixmap BoxIcon(MessageBoxKind kind)
{
    switch (kind) {
    case MessageBoxKind::kError:
        return QStyle::SP_MessageBoxCritical;
    case MessageBoxKind::kWarning:
        return QStyle::SP_MessageBoxWarning;
    case MessageBoxKind::kInformation:
        break;
    }
    // Reached for kInformation, and also for a value outside the listed kinds.
    return QStyle::SP_MessageBoxInformation;
}

// A control that refuses focus on click gets none from the keyboard either, even with the tab stop
// flag; without that flag a focusable control is reached by mouse only.
Qt::FocusPolicy FocusPolicyFor(const Control& control)
{
    if (!control.TakesFocusOnClick())
        return Qt::NoFocus;
    return control.HasFlag(ControlFlag::kTabStop) ? Qt::StrongFocus : Qt::ClickFocus;
}

// A direct child window by id.
Window* FindChildById(Window& parent, int id)
{
    // The first match wins when ids repeat, and grandchildren are not searched.
    for (Window* child : parent.Children())
        if (child->GetDlgCtrlID() == id)
            return child;
    return nullptr;
}

// Where a child window's parent sits in its top-level window, in dialog units.
Rect ParentOrigin(const Window& window)
{
    Rect origin;
    // The walk stops before the top-level window, whose own position must not count. For a control
    // in a page at (7, 14) of a dialog the origin is (7, 14), wherever the dialog stands; a direct
    // child of the dialog gets (0, 0).
    for (const Window* parent = window.GetParent(); parent && parent->GetParent(); parent = parent->GetParent()) {
        origin.x += parent->GetWindowRect().x;
        origin.y += parent->GetWindowRect().y;
    }
    return origin;
}

} // namespace

// The span does not copy the rows, so the table behind it must outlive the mirror.
WidgetMirror::WidgetMirror(IntentSink sink, std::span<const Mnemonic> mnemonics)
    : sink(std::move(sink)), mnemonics(mnemonics)
{
}

WidgetMirror::~WidgetMirror()
{
    // Stays true to the end, so signals sent while widgets die are not taken for the user's.
    // Deleting an owner also deletes the dialogs it owns; their QPointers turn null, and deleting
    // null does nothing.
    mirroring = true;
    for (QPointer<QWidget>& widget : topLevels)
        delete widget.data();
}

QWidget* WidgetMirror::WidgetOf(const Window* window) const
{
    // The cast only serves the key type; the window is not changed. A null window is never a key,
    // so callers may pass a missing parent, owner or child and get null back.
    auto found = entries.find(const_cast<Window*>(window));
    return found == entries.end() ? nullptr : found->second.widget.data();
}

Window* WidgetMirror::WindowOf(const QWidget* widget) const
{
    for (; widget; widget = widget->parentWidget()) {
        auto found = windowsByWidget.find(widget);
        if (found != windowsByWidget.end())
            return found->second;
        // A dialog's parent widget is its owner. Without this stop, a widget in an unmirrored
        // dialog would be reported as belonging to the owner's window.
        if (widget->isWindow())
            return nullptr;
    }
    return nullptr;
}

QWidget* WidgetMirror::MainWidget() const
{
    // Owned dialogs have a parent widget and are passed over. Top-levels already deleted stay in
    // the list as null pointers, hence the first test.
    for (const QPointer<QWidget>& widget : topLevels)
        if (widget && !widget->parentWidget())
            return widget.data();
    return nullptr;
}

void WidgetMirror::Created(Window& window)
{
    // A null result leaves the window without an entry, so later changes to it are ignored and its
    // own children are not built either.
    mirroring = true;
    QWidget* widget = Build(window);
    mirroring = false;
    if (!widget)
        return;
    entries[&window].widget = widget;
    windowsByWidget[widget] = &window;
    MarkDirty(window);
}

void WidgetMirror::Changed(Window& window, WindowChange)
{
    // The test keeps MarkDirty, which indexes the map, from creating an entry for an unmirrored
    // window. The kind of change is not looked at, because a flush syncs the whole window.
    if (entries.count(&window))
        MarkDirty(window);
}

void WidgetMirror::Destroyed(Window& window)
{
    auto found = entries.find(&window);
    if (found == entries.end())
        return;
    // The widget is fetched before its entry goes. The window's raw pointer must also leave both
    // queues here, or the next Flush would follow it after the window is gone.
    QWidget* widget = found->second.widget.data();
    entries.erase(found);
    dirtyOrder.erase(std::remove(dirtyOrder.begin(), dirtyOrder.end(), &window), dirtyOrder.end());
    messageBoxes.erase(std::remove(messageBoxes.begin(), messageBoxes.end(), &window), messageBoxes.end());
    if (!widget)
        return;
    windowsByWidget.erase(widget);
    mirroring = true;
    delete widget; // its child widgets go with it; their windows' entries only hold null then
    mirroring = false;
}

void WidgetMirror::MarkDirty(Window& window)
{
    Entry& entry = entries[&window];
    // The flag keeps a window in the queue once, however many changes arrive before the flush.
    // Windows are synced in the order they were first marked.
    if (!entry.dirty) {
        entry.dirty = true;
        dirtyOrder.push_back(&window);
    }
}

QWidget* WidgetMirror::Build(Window& window)
{
    QWidget* parent = WidgetOf(window.GetParent());
    if (window.GetParent() && !parent)
        return nullptr; // a window inside one we do not show
    if (window.IsDialog() && !window.GetParent()) {
        QWidget* owner = WidgetOf(window.GetOwner());
        // A dialog without a template counts as having no style bits, so it gets no minimize
        // button.
        uint32_t style = static_cast<Dialog&>(window).Template()
            ? static_cast<Dialog&>(window).Template()->style : 0;
        Qt::WindowFlags flags = (owner ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
        if (style & DialogStyle::kMinimizeBox)
            flags |= Qt::WindowMinimizeButtonHint;
        auto* widget = new QWidget(owner, flags);
        widget->setWindowIcon(Artwork::ProgramIconSet());
        widget->setFocusPolicy(Qt::NoFocus);
        topLevels.push_back(widget);
        return widget;
    }
    // A dialog inside another window, or a window that is no Control, becomes a bare container for
    // its children. The dynamic_cast also makes the static_cast in BuildControl valid.
    if (window.IsDialog() || !dynamic_cast<Control*>(&window))
        return new QWidget(parent);
    return BuildControl(window, parent);
}

QWidget* WidgetMirror::BuildControl(Window& window, QWidget* parent)
{
    auto& control = static_cast<Control&>(window);
    QWidget* widget = nullptr;
    // Every kind has to set the widget: the lines after the switch use it without a null test, so
    // a new ControlKind needs its case here.
    switch (control.Kind()) {
    case ControlKind::Static: {
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        // kRight wins if kCenter is set too.
        Qt::Alignment horizontal = control.HasFlag(ControlFlag::kRight) ? Qt::AlignRight
            : control.HasFlag(ControlFlag::kCenter)                      ? Qt::AlignHCenter
                                                                         : Qt::AlignLeft;
        label->setAlignment(horizontal | Qt::AlignTop);
        if (control.HasFlag(ControlFlag::kBorder))
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        widget = label;
        break;
    }
    case ControlKind::Picture:
    case ControlKind::Icon: {
        auto* label = new QLabel(parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QImage image = Artwork::ForResource(control.ResourceId(), 32);
        // Without an image the label keeps no pixmap, and SyncContent then shows the window's text
        // in it instead.
        if (!image.isNull())
            label->setPixmap(QPixmap::fromImage(image));
        widget = label;
        break;
    }
    case ControlKind::GroupBox:
        widget = new GroupBoxWidget(parent);
        break;
    case ControlKind::PushButton:
        widget = new QPushButton(parent);
        break;
    case ControlKind::CheckBox:
        widget = new ModelDrivenButton<QCheckBox>(parent);
        break;
    case ControlKind::RadioButton: {
        auto* radio = new ModelDrivenButton<QRadioButton>(parent);
        radio->setAutoExclusive(false); // the model keeps the groups
        widget = radio;
        break;
    }
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(parent);
        // The pattern also accepts an empty text, so the user can clear the field. The edit owns
        // the validator.
        if (control.HasFlag(ControlFlag::kNumeric))
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        if (control.HasFlag(ControlFlag::kPassword))
            edit->setEchoMode(QLineEdit::Password);
        edit->setContextMenuPolicy(Qt::DefaultContextMenu);
        widget = edit;
        break;
    }
    case ControlKind::ComboBox:
        widget = new ElidingComboBox(parent);
        break;
    case ControlKind::ProgressBar: {
        auto* bar = new QProgressBar(parent);
        bar->setTextVisible(false);
        widget = bar;
        break;
    }
    case ControlKind::Animation:
        widget = new ClipWidget(parent);
        break;
    }
    widget->setFocusPolicy(FocusPolicyFor(control));
    Connect(window, widget);
    return widget;
}

void WidgetMirror::Connect(Window& window, QWidget* widget)
{
    // The signals used here (clicked, activated, textEdited) come from the user and not from the
    // setChecked, setCurrentIndex or setText calls in SyncContent, so a flush does not feed
    // intents back. An intent may run after its window is destroyed, so it holds a weak reference
    // and tests it first.
    if (auto* button = dynamic_cast<QAbstractButton*>(widget)) {
        WeakWindowRef<> ref(&window);
        QObject::connect(button, &QAbstractButton::clicked, button, [this, ref] {
            sink([ref] {
                if (Window* target = ref.Get())
                    DesktopInput::Click(*target);
            });
        });
    } else if (auto* list = dynamic_cast<QComboBox*>(widget)) {
        WeakWindowRef<ComboBoxControl> ref(static_cast<ComboBoxControl*>(&window));
        QObject::connect(list, &QComboBox::activated, list, [this, ref](int index) {
            // This intent uses the mirror as well as the window, so the mirror must still exist
            // when it runs. The same holds for the edit's intent below.
            sink([this, ref, index] {
                ComboBoxControl* target = ref.Get();
                if (target && !DesktopInput::SelectItem(*target, index))
                    MarkDirty(*target); // refused: show the model's selection again
            });
        });
    } else if (auto* edit = dynamic_cast<QLineEdit*>(widget)) {
        WeakWindowRef<EditControl> ref(static_cast<EditControl*>(&window));
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this, ref](const QString& typed) {
            // The signal gives the whole new text, not the keystroke. It is converted now but
            // compared with the model's text only when the intent runs.
            sink([this, ref, typed = GuiText::ToModel(typed)] {
                EditControl* target = ref.Get();
                if (!target)
                    return;
                // The user's edit as one replacement of the part that changed, so the field hears
                // one change, as it would from a keystroke or a paste.
                const std::string old = target->GetWindowText();
                // The parts kept end on whole characters, so the replacement is whole ones too.
                auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
                // Finds the bytes both texts share at the start and the end; what lies between is
                // the edit. From "cat" to "cart" the prefix is 2 and the suffix 1, so "r" is
                // pasted at the empty selection 2 to 2.
                size_t prefix = 0;
                while (prefix < old.size() && prefix < typed.size() && old[prefix] == typed[prefix])
                    ++prefix;
                // Characters can share their first byte: é (C3 A9) and è (C3 A8) match for one
                // byte, and the prefix steps back to 0 so the whole character is replaced. At the
                // end of the old text there is no byte to test, and that is a boundary anyway.
                while (prefix > 0 && prefix < old.size() && continuation(old[prefix]))
                    --prefix;
                size_t suffix = 0;
                // The suffix may only use bytes the prefix left over in both texts. From "aa" to
                // "aaa" the prefix takes 2 and the suffix must stay 0; counting the same letters
                // twice would make the length passed to substr wrap around.
                while (suffix < old.size() - prefix && suffix < typed.size() - prefix
                       && old[old.size() - 1 - suffix] == typed[typed.size() - 1 - suffix])
                    ++suffix;
                // The same care at the other end: é (C3 A9) and ũ (C5 A9) share their last byte,
                // which is no whole character, so the suffix shrinks to 0.
                while (suffix > 0 && continuation(old[old.size() - suffix]))
                    --suffix;
                // Selecting first makes the paste a replacement. A deletion is an empty paste:
                // from "abc" to "ab" selects 2 to 3 and pastes nothing.
                target->SetSel(prefix, old.size() - suffix);
                if (!DesktopInput::Paste(*target, typed.substr(prefix, typed.size() - suffix - prefix)))
                    MarkDirty(*target);
            });
        });
    }
}

void WidgetMirror::Flush()
{
    mirroring = true;
    // Has to precede the sync loop, since it sets ownLayout, which keeps Sync and SyncTopLevel
    // from applying the model's rectangles to the box and its parts.
    for (Window* box : messageBoxes)
        LayOutMessageBox(*box);
    messageBoxes.clear();
    // Swapping leaves an empty queue, so a window marked during this pass waits for the next flush
    // instead of changing the vector being walked.
    std::vector<Window*> pending;
    pending.swap(dirtyOrder);
    for (Window* window : pending) {
        // The pending list is out of Destroyed's reach, so a window destroyed during the pass is
        // recognised by its missing entry before the pointer is followed.
        auto found = entries.find(window);
        if (found == entries.end() || !found->second.dirty)
            continue;
        // Cleared before Sync, so a change arriving meanwhile queues the window again.
        found->second.dirty = false;
        Sync(*window, found->second);
    }
    // The focus waits until the loop has shown and enabled the widgets, since an invisible one is
    // passed over. Indexing the map below adds nothing, because WidgetOf has just found the entry.
    if (focusDirty) {
        focusDirty = false;
        Window* focusWindow = TheDesktop().GetFocus();
        QWidget* focus = WidgetOf(focusWindow);
        if (focus && focus->isVisible()) {
            focus->setFocus(Qt::OtherFocusReason);
            SyncSelection(*focusWindow, entries[focusWindow], true);
        }
    }
    mirroring = false;
}

void WidgetMirror::Sync(Window& window, Entry& entry)
{
    QWidget* widget = entry.widget.data();
    if (!widget)
        return;
    // Top-level windows get their content before SyncTopLevel shows them. Plain children go
    // through the steps below, with visibility last so they appear already placed and filled.
    if (widget->isWindow()) {
        SyncContent(window, widget);
        SyncTopLevel(window, entry);
        return;
    }
    if (!entry.ownLayout) {
        // The origin lets the edges be rounded where they fall in the whole window. A child at y 1
        // in a parent at y 1 has its top at 3 - 2 = 1 pixel; rounding its own y alone would give
        // 2.
        Rect origin = ParentOrigin(window);
        QRect place = GuiMetrics::ToPixels(window.GetWindowRect(), origin.x, origin.y);
        // This is a cap, not a fixed height: a rectangle lower than 22 pixels stays as it is.
        if (qobject_cast<QComboBox*>(widget))
            place.setHeight(std::min(place.height(), kClosedListHeight));
        widget->setGeometry(place);
    }
    widget->setEnabled(window.IsWindowEnabled());
    SyncContent(window, widget);
    SyncSelection(window, entry, false);
    widget->setVisible(window.HasVisibleStyle());
}

// A selection the program made in an edit (all of it after a refused value, say) is shown, so
// typing replaces it as it would headless. The caret the user moves in Qt is left alone: only a
// selection that changed in the model since the last flush, or that the focus returns to, is
// applied.
void WidgetMirror::SyncSelection(Window& window, Entry& entry, bool focusCame)
{
    auto* edit = qobject_cast<QLineEdit*>(entry.widget.data());
    auto* model = dynamic_cast<EditControl*>(&window);
    if (!edit || !model)
        return;
    const size_t start = model->SelStart();
    const size_t end = model->SelEnd();
    // The offsets are recorded even when nothing is applied, so the next flush compares with the
    // latest model state. An empty selection is never passed on, which is what leaves the user's
    // caret alone.
    const bool changed = start != entry.selStart || end != entry.selEnd;
    entry.selStart = start;
    entry.selEnd = end;
    if (start == end || !(changed || focusCame))
        return;
    const std::string& text = model->GetWindowText();
    // The model counts bytes, Qt counts UTF-16 units. In "née" the bytes 1 to 3 hold the é, which
    // becomes a selection at 1 of length 1. Both offsets must lie on character boundaries for this
    // to work.
    auto characters = [&](size_t bytes) { return int(GuiText::FromModel(text.substr(0, bytes)).size()); };
    edit->setSelection(characters(start), characters(end) - characters(start));
}

void WidgetMirror::SyncTopLevel(Window& window, Entry& entry)
{
    QWidget* widget = entry.widget.data();
    widget->setWindowTitle(GuiText::FromModel(window.GetWindowText()));
    if (!entry.ownLayout)
        widget->setFixedSize(GuiMetrics::ToPixels(window.GetClientRect()).size());
    if (!window.HasVisibleStyle()) {
        widget->hide();
        return;
    }
    // A window shown before is not placed again, so it stays where the user moved it.
    if (entry.shown) {
        widget->show();
        return;
    }
    // First showing: place it, make it modal to its owner if the model runs it modally.
    QWidget* owner = widget->parentWidget();
    auto* dialog = window.IsDialog() ? static_cast<Dialog*>(&window) : nullptr;
    const DialogTemplate* layout = dialog ? dialog->Template() : nullptr;
    // An ownerless window is centred on the screen and a message box on its owner; another owned
    // window is centred only if its template says so, and otherwise its rectangle is an offset
    // from the owner's top left. With a centre at (400, 300), a 200 × 100 window goes to (300,
    // 250).
    bool centred = !owner || entry.ownLayout || (layout && (layout->style & DialogStyle::kCentered));
    QRect area = owner ? owner->geometry() : QGuiApplication::primaryScreen()->availableGeometry();
    QPoint topLeft = centred ? area.center() - QPoint(widget->width() / 2, widget->height() / 2)
                             : area.topLeft() + GuiMetrics::ToPixels(window.GetWindowRect()).topLeft();
    widget->move(topLeft);
    // Must come before show: Qt does not apply a changed modality to a window that is already
    // visible.
    if (owner && dialog && dialog->IsModal())
        widget->setWindowModality(Qt::WindowModal);
    entry.shown = true;
    widget->show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        widget->raise(); // the offscreen platform has no stacking order to change
    widget->activateWindow();
}

void WidgetMirror::SyncContent(Window& window, QWidget* widget)
{
    // Without a font of its own the widget keeps the one it has. A plain container matches none of
    // the branches below, so the font is all it gets.
    if (const Font* font = window.GetFont())
        widget->setFont(GuiMetrics::ModelFont(*font));
    QString text = GuiText::FromModel(window.GetWindowText());
    if (auto* clip = dynamic_cast<ClipWidget*>(widget)) {
        clip->Sync(static_cast<AnimationControl&>(window));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        // A label carrying a picture is left alone, because setting a text would remove the
        // pixmap.
        if (label->pixmap().isNull())
            label->setText(GuiText::WithoutMnemonics(text));
    } else if (auto* group = dynamic_cast<GroupBoxWidget*>(widget)) {
        group->SetTitle(GuiText::WithoutMnemonics(text));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        auto& model = static_cast<ButtonControl&>(window);
        ApplyMnemonic(*button, text);
        if (auto* push = qobject_cast<QPushButton*>(widget))
            push->setDefault(model.HasDefaultLook());
        else
            button->setChecked(model.GetCheck() != 0);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        auto& model = static_cast<EditControl&>(window);
        // After an accepted edit both texts agree and the field is not touched. Setting the text
        // again would throw the caret to the end and drop the selection and the undo history; when
        // it is needed, the caret is put back, limited to the new length.
        if (edit->text() != text) {
            int cursor = edit->cursorPosition();
            edit->setText(text);
            edit->setCursorPosition(std::min<int>(cursor, int(text.size())));
        }
        if (edit->isReadOnly() != model.IsReadOnly()) {
            edit->setReadOnly(model.IsReadOnly());
            // A read-only field shows the window's colour, as the system's own do.
            QPalette colours = edit->palette();
            QPalette::ColorRole role = model.IsReadOnly() ? QPalette::Window : QPalette::Base;
            colours.setBrush(QPalette::Base, QApplication::palette().brush(role));
            edit->setPalette(colours);
        }
        // A limit of 0 or less counts as none and gets 32767, QLineEdit's own default.
        edit->setMaxLength(model.GetLimitText() > 0 ? int(model.GetLimitText()) : 32767);
    } else if (auto* list = dynamic_cast<ElidingComboBox*>(widget)) {
        auto& model = static_cast<ComboBoxControl&>(window);
        QStringList items;
        for (int i = 0; i < model.GetCount(); ++i)
            items << GuiText::FromModel(model.GetLBText(i));
        // The list is refilled only if the number of items or one of their texts differs; the
        // selection is set either way.
        bool same = list->count() == items.size();
        for (int i = 0; same && i < list->count(); ++i)
            same = list->itemText(i) == items[i];
        if (!same)
            list->SetItems(items);
        list->setCurrentIndex(model.GetCurSel());
    } else if (auto* bar = qobject_cast<QProgressBar*>(widget)) {
        auto& model = static_cast<ProgressControl&>(window);
        // An upper bound below the lower one is raised to it, so 10 to 5 becomes 10 to 10. The
        // range goes first because Qt ignores a value outside the current range.
        bar->setRange(model.GetLower(), std::max(model.GetLower(), model.GetUpper()));
        bar->setValue(model.GetPos());
    }
}

// A button's text as Qt shows it: a literal '&' doubled, the access key's letter marked where
// the text holds it (at the start of a word if it can). A key the text lacks works unshown.
void WidgetMirror::ApplyMnemonic(QAbstractButton& button, const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    const std::string plain = GuiText::ToModel(text);
    // A row applies only if its text equals the whole button text, byte for byte, and the first
    // such row wins.
    auto row = std::find_if(mnemonics.begin(), mnemonics.end(), [&](const Mnemonic& m) { return plain == m.text; });
    // This is the shortcut an earlier call made for a key its text lacked. It is removed once the
    // key can be shown or no row applies.
    QShortcut* unshown = button.findChild<QShortcut*>(QString(), Qt::FindDirectChildrenOnly);
    if (row == mnemonics.end()) {
        button.setText(shown);
        delete unshown;
        return;
    }
    const QChar key = QChar::fromLatin1(row->key);
    qsizetype at = -1;
    // Takes the first place where the key's letter starts the text or follows something that is
    // neither letter nor digit; the search below then settles for the letter anywhere.
    for (qsizetype i = 0; i < text.size() && at < 0; ++i)
        if (text[i].toCaseFolded() == key.toCaseFolded() && (i == 0 || !text[i - 1].isLetterOrNumber()))
            at = i;
    if (at < 0)
        at = text.indexOf(key, 0, Qt::CaseInsensitive);
    if (at >= 0) {
        // The position was found in the undoubled text, so it moves by one for each '&' before it.
        // With key x, "Save & Exit" has the x at 8 and one '&' before it; inserting at 9 of "Save
        // && Exit" gives "Save && E&xit".
        button.setText(shown.insert(at + text.left(at).count(QLatin1Char('&')), QLatin1Char('&')));
        delete unshown;
        return;
    }
    button.setText(shown);
    if (unshown)
        return;
    // Qt takes a shortcut only while its button is visible and enabled in the active window.
    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(key.toUpper().unicode())), &button);
    // The animated click ends in the same clicked signal as a mouse click, so the key also goes
    // through the sink. The shortcut is the button's child and cannot outlive the reference it
    // captures.
    QObject::connect(shortcut, &QShortcut::activated, &button, [&button] { button.animateClick(); });
}

void WidgetMirror::LayOutMessageBox(Window& box)
{
    auto found = entries.find(&box);
    if (found == entries.end() || !found->second.widget)
        return;
    QWidget* widget = found->second.widget.data();
    Window* textWindow = FindChildById(box, MessageBoxDialog::kTextId);
    Window* okWindow = FindChildById(box, kIdOk);
    QWidget* label = WidgetOf(textWindow);
    QWidget* ok = WidgetOf(okWindow);
    // Leaving here keeps ownLayout false, so the box is then placed by the model's rectangles like
    // another dialog.
    if (!label || !ok)
        return;
    // The icon is the desktop's own drawing, not a window of the box: scripts and transcripts
    // see the same box with or without it.
    QStyle::StandardPixmap iconType = BoxIcon(static_cast<MessageBoxDialog&>(box).Kind());
    int iconSize = widget->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, widget);
    // Each call adds a new icon label, so a box must be laid out once only; Flush sees to that by
    // clearing its list. The label has no entry, and WindowOf resolves it to the box.
    auto* icon = new QLabel(widget);
    icon->setPixmap(widget->style()->standardIcon(iconType, nullptr, widget).pixmap(iconSize, iconSize));
    icon->setGeometry(kBoxMargin, kBoxMargin, iconSize, iconSize);
    const int textLeft = kBoxMargin + iconSize + kBoxIconGap;
    // A message box is as large as its text needs, like the system's own.
    QFontMetrics metrics(label->font());
    // The height of 10000 is there only to leave room for the wrapped lines; the result is the
    // size the text really takes.
    QRect textRect = metrics.boundingRect(QRect(0, 0, kBoxTextWidth, 10000), Qt::TextWordWrap | Qt::AlignLeft,
        GuiText::WithoutMnemonics(GuiText::FromModel(textWindow->GetWindowText())));
    // With a 32-pixel icon the text starts at 18 + 32 + 12 = 62. A text of 200 × 16 makes the box
    // 62 + 200 + 18 = 280 wide, unless the title plus 80 needs more, and 18 + 32 + 18 + 23 + 12 =
    // 103 high.
    int width = textLeft + std::max(textRect.width(), kBoxButtonWidth) + kBoxMargin;
    width = std::max(width, metrics.horizontalAdvance(GuiText::FromModel(box.GetWindowText())) + 80);
    int contentHeight = std::max(textRect.height(), iconSize);
    int height = kBoxMargin + contentHeight + kBoxMargin + kBoxButtonHeight + kBoxMargin * 2 / 3;
    // A text shorter than the icon is centred beside it.
    label->setGeometry(textLeft, kBoxMargin + (contentHeight - textRect.height()) / 2, width - textLeft - kBoxMargin,
        textRect.height());
    // In that example the button lands at (102, 68), 18 pixels below the icon.
    ok->setGeometry((width - kBoxButtonWidth) / 2, height - kBoxMargin * 2 / 3 - kBoxButtonHeight, kBoxButtonWidth,
        kBoxButtonHeight);
    widget->setFixedSize(width, height);
    // The text and the button are marked as well as the box, or Sync would move them back to the
    // model's rectangles later in the same flush.
    found->second.ownLayout = true;
    for (Window* window : {textWindow, okWindow}) {
        auto part = entries.find(window);
        if (part != entries.end())
            part->second.ownLayout = true;
    }
}
