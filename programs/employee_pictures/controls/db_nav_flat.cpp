/*
 * A flat data navigator: a row of TNavButton children, one per TNavigateBtn, laid side by side by
 * FitButtons, with glyphs and captions from resources. TNavDataLink relays the dataset's activity,
 * data and editing changes to UpdateAllButtons, which enables each button from bof, eof, editing
 * and canModify. A click, Space on the focus-marked button, or the repeat timer of Prior and Next
 * reaches BtnClick, which confirms deletes, lets the button's event take over or else runs the
 * dataset action, then fires OnClick. The buttons never take focus; the bar keeps a focus cursor,
 * FFocusedButton, moved by arrow keys and mouse presses and drawn by its button as a dotted
 * rectangle.
 */
#include "programs/employee_pictures/controls/db_nav_flat.h"

#include "platform/app/prompt_service.h"
#include "platform/widgets/arrow_buttons.h"
#include "programs/employee_pictures/controls/handler_call.h"
#include "programs/employee_pictures/controls/pix_resources.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QTimer>

namespace {

// The word of each button in its glyph resource's name.
const char* const kGlyphWords[kNavButtonCount]
    = { "FIRST", "PRIOR", "NEXT", "LAST", "INSERT", "DELETE", "EDIT", "POST", "CANCEL", "REFRESH" };

// The glyph resource holds two 16x16 images side by side: the left for the normal state, the right
// for the disabled one. A missing resource gives an empty icon.
QIcon navGlyph(TNavigateBtn button)
{
    const QPixmap glyph
        = LoadGlyphResource(QStringLiteral("zdbnav2_") + QLatin1String(kGlyphWords[button]));
    QIcon icon;
    if (glyph.isNull())
        return icon;
    icon.addPixmap(glyph.copy(0, 0, 16, 16), QIcon::Normal);
    icon.addPixmap(glyph.copy(16, 0, 16, 16), QIcon::Disabled);
    return icon;
}

bool contains(TButtonSet set, TNavigateBtn button)
{
    return set & navButtonBit(button);
}

} // namespace

// TNavButton ------------------------------------------------------------------------------------

TNavButton::TNavButton(zzTDbNavFlat* navigator, TNavigateBtn index)
    : QToolButton(navigator)
    , FNavigator(navigator)
    , FIndex(index)
{
    // Keyboard focus stays on the bar, which moves its own focus cursor.
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIcon(navGlyph(index));
    setIconSize(QSize(16, 16));
}

TNavButton::~TNavButton() = default;

void TNavButton::TimerExpired()
{
    // The first fire comes after kRepeatDelayMs; from then on the timer runs at kRepeatIntervalMs.
    // It clicks only while the button is held down.
    FRepeatTimer->setInterval(kRepeatIntervalMs);
    if (!isDown())
        return;
    try {
        FNavigator->BtnClick(FIndex);
    } catch (...) {
        // A failing click stops the repeating before the error goes on to runAsHandler.
        FRepeatTimer->stop();
        throw;
    }
}

void TNavButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    // Only the bar's focused button, and only while the bar has focus, gets the dotted rectangle,
    // inset 3 pixels and shifted 1 pixel while pressed.
    if (!FNavigator->hasFocus() || FNavigator->FFocusedButton != FIndex)
        return;
    QPainter p(this);
    QPen pen(palette().color(QPalette::WindowText));
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    QRect focus = rect().adjusted(3, 3, -4, -4);
    if (isDown())
        focus.translate(1, 1);
    p.drawRect(focus);
}

void TNavButton::mousePressEvent(QMouseEvent* event)
{
    QToolButton::mousePressEvent(event);
    // A left press moves the bar's focus cursor here. Buttons with nsAllowTimer (Prior and Next)
    // start repeating on any mouse button; the timer is made once, owned by the button.
    if (event->button() == Qt::LeftButton)
        FNavigator->NavButtonMouseDown(FIndex);
    if (!(FNavStyle & nsAllowTimer))
        return;
    if (!FRepeatTimer) {
        FRepeatTimer = new QTimer(this);
        connect(FRepeatTimer, &QTimer::timeout, this,
            [this] { runAsHandler([this] { TimerExpired(); }); });
    }
    FRepeatTimer->setInterval(kRepeatDelayMs);
    FRepeatTimer->start();
}

void TNavButton::mouseReleaseEvent(QMouseEvent* event)
{
    QToolButton::mouseReleaseEvent(event);
    // Releasing the button ends the repeating.
    if (FRepeatTimer)
        FRepeatTimer->stop();
}

// TNavDataLink ----------------------------------------------------------------------------------

TNavDataLink::TNavDataLink(zzTDbNavFlat* ANav)
    : FNavigator(ANav)
{
}

TNavDataLink::~TNavDataLink()
{
    // The notice handlers below check this pointer, so a cleared one reaches no navigator.
    FNavigator = nullptr;
}

void TNavDataLink::activeChanged()
{
    if (FNavigator)
        FNavigator->UpdateAllButtons();
}

void TNavDataLink::dataSetChanged()
{
    if (FNavigator)
        FNavigator->UpdateAllButtons();
}

void TNavDataLink::editingChanged()
{
    if (FNavigator)
        FNavigator->UpdateAllButtons();
}

// zzTDbNavFlat ----------------------------------------------------------------------------------

zzTDbNavFlat::zzTDbNavFlat(QWidget* parent)
    : QWidget(parent)
    , FDataLink(std::make_unique<TNavDataLink>(this))
{
    setAutoFillBackground(true);
    // Buttons must exist before FitButtons, which does nothing while Buttons[0] is null.
    CreateNavButtons();
    FFocusedButton = nbFirst;
    FConfirmDelete = true;
    // A starting size that the fitting raises to the minimum for the shown buttons.
    int width = 241, height = 25;
    FitButtons(width, height);
    resize(width, height);
    UpdateAllButtons();
}

zzTDbNavFlat::~zzTDbNavFlat()
{
    FDataLink.reset();
}

void zzTDbNavFlat::CreateNavButtons()
{
    for (int i = 0; i < kNavButtonCount; ++i) {
        const auto index = TNavigateBtn(i);
        auto* button = new TNavButton(this, index);
        button->setVisible(contains(FVisibleButtons, index));
        button->setEnabled(true);
        connect(button, &QToolButton::clicked, this,
            [this, index] { runAsHandler([this, index] { BtnClick(index); }); });
        Buttons[size_t(i)] = button;
    }
    ApplyCaptions();
    SetFlatButtons(FFlatButtons);
    ApplyHints();
    // Only Prior and Next repeat while held.
    Buttons[nbPrior]->SetNavStyle(Buttons[nbPrior]->NavStyle() | nsAllowTimer);
    Buttons[nbNext]->SetNavStyle(Buttons[nbNext]->NavStyle() | nsAllowTimer);
}

DataSource* zzTDbNavFlat::GetDataSource() const
{
    return FDataLink->dataSource();
}

void zzTDbNavFlat::SetDataSource(DataSource* source)
{
    FDataLink->setDataSource(source);
    // The buttons are set for the new source at once.
    UpdateAllButtons();
}

void zzTDbNavFlat::SetVisibleButtons(TButtonSet buttons)
{
    // Bits outside kAllNavButtons are dropped.
    FVisibleButtons = TButtonSet(buttons & kAllNavButtons);
    ApplyVisibleButtons();
}

void zzTDbNavFlat::SetShowCaptions(bool value)
{
    FShowCaptions = value;
    ApplyCaptions();
    // From a small size, which the fitting raises to the new minimum.
    int width = 100, height = 20;
    FitButtons(width, height);
    resize(width, height);
    ApplyVisibleButtons();
}

void zzTDbNavFlat::SetFlatButtons(bool value)
{
    FFlatButtons = value;
    for (TNavButton* button : Buttons)
        button->setAutoRaise(value);
}

void zzTDbNavFlat::SetHints(const QStringList& hints)
{
    FHints = hints;
    ApplyHints();
}

void zzTDbNavFlat::SetAlign(TAlign value)
{
    FAlign = value;
    Refit();
}

void zzTDbNavFlat::ApplyCaptions()
{
    // Minimum button sizes: 30x38 with captions under the icon, 20x22 for icons alone.
    FMinBtnSize = FShowCaptions ? QPoint(30, 38) : QPoint(20, 22);
    int x = 0;
    for (int i = 0; i < kNavButtonCount; ++i) {
        TNavButton* button = Buttons[size_t(i)];
        // Buttons are laid at their minimum size, left to right; FitButtons later places them by
        // the bar's size.
        button->setGeometry(x, 0, FMinBtnSize.x(), FMinBtnSize.y());
        x += FMinBtnSize.x();
        // Caption strings have consecutive resource IDs from kNavCaptionFirstId, in TNavigateBtn
        // order.
        button->setText(FShowCaptions ? LoadStr(kNavCaptionFirstId + i) : QString());
        button->setToolButtonStyle(
            FShowCaptions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    }
    updateGeometry();
}

void zzTDbNavFlat::ApplyHints()
{
    for (int i = 0; i < kNavButtonCount; ++i)
        Buttons[size_t(i)]->setToolTip(LoadStr(kNavHintFirstId + i));
    // Default hints first; then each non-empty entry of FHints replaces the hint of the button at
    // its position. Empty entries keep the default, and entries past the last button are ignored.
    for (int i = 0; i < FHints.size() && i < kNavButtonCount; ++i)
        if (!FHints[i].isEmpty())
            Buttons[size_t(i)]->setToolTip(FHints[i]);
}

void zzTDbNavFlat::ApplyVisibleButtons()
{
    for (int i = 0; i < kNavButtonCount; ++i)
        Buttons[size_t(i)]->setVisible(contains(FVisibleButtons, TNavigateBtn(i)));
    updateGeometry();
    Refit();
    update();
}

void zzTDbNavFlat::MakeVisible(TButtonSet buttons)
{
    SetVisibleButtons(FVisibleButtons | buttons);
}

void zzTDbNavFlat::MakeInVisible(TButtonSet buttons)
{
    SetVisibleButtons(FVisibleButtons & ~buttons);
}

int zzTDbNavFlat::ShownCount() const
{
    int count = 0;
    for (int i = 0; i < kNavButtonCount; ++i)
        count += contains(FVisibleButtons, TNavigateBtn(i)) ? 1 : 0;
    // At least 1, so FitButtons never divides by zero when no button is shown.
    return std::max(count, 1);
}

bool zzTDbNavFlat::Aligned() const
{
    if (FAlign != alNone)
        return true;
    // A bar in a layout is sized by its parent, as an aligned one is.
    const QWidget* parent = parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(this) >= 0;
}

void zzTDbNavFlat::FitButtons(int& width, int& height)
{
    if (Buttons[0] == nullptr)
        return;
    const int count = ShownCount();
    // The size is raised to fit every shown button at its minimum: 10 shown at 20x22 need at least
    // 200x22.
    width = std::max(width, count * FMinBtnSize.x());
    height = std::max(height, FMinBtnSize.y());
    FButtonWidth = width / count;
    if (!Aligned())
        width = count * FButtonWidth;
    // The pixels left over go one by one to buttons spread over the bar.
    const int remain = width - count * FButtonWidth;
    // Example: width 243, 10 buttons: 24 each, remain 3, t starts at 5. t goes 2, -1 (+10 = 9,
    // extra pixel), 6, 3, 0, -3 (7, extra), 4, 1, -2 (8, extra), 5: buttons 2, 6 and 9 get 25,
    // total 243.
    int t = count / 2;
    int x = 0;
    for (int i = 0; i < kNavButtonCount; ++i) {
        TNavButton* button = Buttons[size_t(i)];
        if (contains(FVisibleButtons, TNavigateBtn(i))) {
            int space = 0;
            if (remain != 0) {
                t -= remain;
                if (t < 0) {
                    t += count;
                    space = 1;
                }
            }
            button->setGeometry(x, 0, FButtonWidth + space, height);
            x += FButtonWidth + space;
        } else {
            // Hidden buttons are parked just past the right edge, clear of the shown ones.
            button->setGeometry(width + 1, 0, FButtonWidth, height);
        }
    }
}

void zzTDbNavFlat::Refit()
{
    // resize() below sends a resizeEvent that calls Refit again; the flag makes that call return.
    if (FFitting)
        return;
    FFitting = true;
    int w = width(), h = height();
    FitButtons(w, h);
    if (w != width() || h != height())
        resize(w, h);
    FFitting = false;
}

void zzTDbNavFlat::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // The flag stops the resizeEvent from setGeometry refitting buttons that are already fitted to
    // this size.
    FFitting = true;
    FitButtons(AWidth, AHeight);
    setGeometry(ALeft, ATop, AWidth, AHeight);
    FFitting = false;
}

QSize zzTDbNavFlat::sizeHint() const
{
    // Wide enough for every shown caption, the buttons equal.
    QSize button(FMinBtnSize.x(), FMinBtnSize.y());
    // The preferred width is the shown count times the widest button, so every caption fits with
    // equal buttons.
    for (int i = 0; i < kNavButtonCount; ++i)
        if (contains(FVisibleButtons, TNavigateBtn(i)))
            button = button.expandedTo(Buttons[size_t(i)]->sizeHint());
    return QSize(ShownCount() * button.width(), button.height());
}

QSize zzTDbNavFlat::minimumSizeHint() const
{
    return QSize(ShownCount() * FMinBtnSize.x(), FMinBtnSize.y());
}

void zzTDbNavFlat::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Refit();
}

// Button states ---------------------------------------------------------------------------------

void zzTDbNavFlat::UpdateAllButtons()
{
    if (isEnabled() && FDataLink->active()) {
        UpdateMoveButtons();
        UpdateEditButtons();
        return;
    }
    // A disabled bar or an inactive link disables every button, Refresh too.
    for (TNavButton* button : Buttons)
        button->setEnabled(false);
}

void zzTDbNavFlat::UpdateMoveButtons()
{
    const DataSet* dataSet = FDataLink->dataSet();
    const bool enabled = isEnabled() && FDataLink->active();
    const bool editing = FDataLink->editing();
    // First and Prior need a record before this one, Next and Last one after it, and all four are
    // off while editing.
    const bool up = enabled && !dataSet->bof() && !editing;
    const bool down = enabled && !dataSet->eof() && !editing;
    Buttons[nbFirst]->setEnabled(up);
    Buttons[nbPrior]->setEnabled(up);
    Buttons[nbNext]->setEnabled(down);
    Buttons[nbLast]->setEnabled(down);
    // Delete also needs a modifiable dataset that is not empty (bof and eof together) and no edit
    // in progress.
    Buttons[nbDelete]->setEnabled(
        enabled && dataSet->canModify() && !(dataSet->bof() && dataSet->eof()) && !editing);
}

void zzTDbNavFlat::UpdateEditButtons()
{
    const bool modifiable = isEnabled() && FDataLink->active() && FDataLink->dataSet()->canModify();
    const bool editing = FDataLink->editing();
    // Insert and Edit only when not editing, Post and Cancel only while editing.
    Buttons[nbInsert]->setEnabled(modifiable && !editing);
    Buttons[nbEdit]->setEnabled(modifiable && !editing);
    Buttons[nbPost]->setEnabled(modifiable && editing);
    Buttons[nbCancel]->setEnabled(modifiable && editing);
    // The suite's datasets here are all tables, which can always be refreshed.
    Buttons[nbRefresh]->setEnabled(true);
}

void zzTDbNavFlat::DisableEditingBtns()
{
    // Leaves the four move buttons as they are.
    for (TNavigateBtn button : { nbDelete, nbInsert, nbEdit, nbPost, nbCancel, nbRefresh })
        Buttons[button]->setEnabled(false);
}

void zzTDbNavFlat::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Enabling or disabling the bar re-evaluates every button.
    if (event->type() == QEvent::EnabledChange)
        UpdateAllButtons();
}

// Clicks ----------------------------------------------------------------------------------------

const zzTDbNavFlat::ENavBtnClick& zzTDbNavFlat::ButtonEvent(TNavigateBtn index) const
{
    // The array follows TNavigateBtn order, so a button's value picks its own event.
    const ENavBtnClick* events[kNavButtonCount]
        = { &OnFirstClick, &OnPriorClick, &OnNextClick, &OnLastClick, &OnInsertClick,
              &OnDeleteClick, &OnEditClick, &OnPostClick, &OnCancelClick, &OnRefreshClick };
    return *events[index];
}

void zzTDbNavFlat::RunAction(TNavigateBtn index, DataSet& dataSet)
{
    switch (index) {
    case nbFirst:
        dataSet.first();
        break;
    case nbPrior:
        dataSet.prior();
        break;
    case nbNext:
        dataSet.next();
        break;
    case nbLast:
        dataSet.last();
        break;
    case nbInsert:
        dataSet.insert();
        break;
    case nbDelete:
        dataSet.deleteRecord();
        break;
    case nbEdit:
        dataSet.edit();
        break;
    case nbPost:
        dataSet.post();
        break;
    case nbCancel:
        dataSet.cancel();
        break;
    case nbRefresh:
        dataSet.refresh();
        break;
    }
}

void zzTDbNavFlat::BtnClick(TNavigateBtn Index)
{
    DataSource* source = GetDataSource();
    // Without a source, or with an inactive one, nothing runs, but OnClick still fires.
    if (source && source->state() != DataSetState::Inactive) {
        bool proceed = true;
        // Deletes ask first while FConfirmDelete is set (the constructor sets it); anything but Ok
        // skips both the event and the action.
        if (Index == nbDelete && FConfirmDelete)
            proceed = PromptService::current().ask({ PromptKind::Confirmation,
                          QStringLiteral("Confirm"), LoadStr(kNavDeleteQuestionId),
                          { PromptButton::Ok, PromptButton::Cancel } })
                == PromptButton::Ok;
        if (proceed) {
            bool handeled = false;
            // A handler that sets handeled replaces the dataset action.
            ButtonEvent(Index).fire(this, handeled);
            if (!handeled)
                RunAction(Index, *source->dataSet());
        }
    }
    // Fires for every click, also when nothing ran or a delete was declined.
    OnClick.fire(this, Index);
}

// Keyboard and focus ----------------------------------------------------------------------------

void zzTDbNavFlat::MoveFocus(TNavigateBtn button)
{
    if (button == FFocusedButton)
        return;
    const TNavigateBtn old = FFocusedButton;
    FFocusedButton = button;
    // Both buttons repaint, so the dotted rectangle moves.
    Buttons[old]->update();
    Buttons[button]->update();
}

void zzTDbNavFlat::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Right: {
        int next = FFocusedButton;
        // Steps right to the next shown button, but stops at Refresh even when it is hidden: from
        // Last with Insert to Cancel hidden, Right lands on Refresh.
        do {
            if (next < nbRefresh)
                ++next;
        } while (next != nbRefresh && !contains(FVisibleButtons, TNavigateBtn(next)));
        MoveFocus(TNavigateBtn(next));
        return;
    }
    case Qt::Key_Left: {
        int prior = FFocusedButton;
        // Steps left to the previous shown button, stopping at First even when it is hidden.
        do {
            if (prior > nbFirst)
                --prior;
        } while (prior != nbFirst && !contains(FVisibleButtons, TNavigateBtn(prior)));
        MoveFocus(TNavigateBtn(prior));
        return;
    }
    case Qt::Key_Space:
        // click() emits clicked, which goes through BtnClick like a mouse click.
        if (Buttons[FFocusedButton]->isEnabled())
            Buttons[FFocusedButton]->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void zzTDbNavFlat::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Repaints the focused button so its dotted rectangle appears.
    Buttons[FFocusedButton]->update();
}

void zzTDbNavFlat::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Repaints the focused button so its dotted rectangle goes.
    Buttons[FFocusedButton]->update();
}

void zzTDbNavFlat::NavButtonMouseDown(TNavigateBtn index)
{
    const TNavigateBtn old = FFocusedButton;
    FFocusedButton = index;
    const bool tabStop = focusPolicy() & Qt::TabFocus;
    // A bar that takes tab focus and lacks it takes focus, and focusInEvent repaints the new
    // focused button. Already focused, the old and new buttons repaint. Without tab focus the
    // cursor moves but nothing repaints.
    if (tabStop && !hasFocus() && isEnabled() && isVisible()) {
        setFocus(Qt::MouseFocusReason);
    } else if (tabStop && hasFocus() && old != index) {
        Buttons[old]->update();
        Buttons[index]->update();
    }
}
