#pragma once
// The pictures program's navigator bar: a borderless panel of ten buttons that move through and
// edit the dataset behind a data source (first, prior, next, last, insert, delete, edit, post,
// cancel, refresh). Each button has a caption and a hint from the program's string table and a
// glyph with a normal and a disabled look; any subset can be shown, and the shown ones share the
// bar's width. Each button's own event runs before its dataset action and may take it over
// (Handeled); the bar's OnClick runs after every button click. The buttons follow the dataset's
// state through a data link; prior and next repeat while held down. With the focus, the arrow
// keys move between the shown buttons and Space clicks the focused one.
#include "platform/forms/event.h"
#include "platform/table/data_set.h"

#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include <array>
#include <memory>

class QTimer;
class zzTDbNavFlat;

enum TNavigateBtn {
    nbFirst,
    nbPrior,
    nbNext,
    nbLast,
    nbInsert,
    nbDelete,
    nbEdit,
    nbPost,
    nbCancel,
    nbRefresh
};
inline constexpr int kNavButtonCount = 10;

// A set of buttons, bit i for the button of ordinal i.
using TButtonSet = quint16;
inline constexpr TButtonSet navButtonBit(TNavigateBtn button)
{
    return TButtonSet(1u << button);
}
inline constexpr TButtonSet kAllNavButtons = 1023;

enum TNavButtonStyleFlag { nsAllowTimer = 1, nsFocusRect = 2 };
using TNavButtonStyle = unsigned;

// Where a control keeps within its parent; any alignment but alNone lets the parent decide the
// bar's size.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// One button of the bar.
class TNavButton : public QToolButton {
    Q_OBJECT
public:
    TNavButton(zzTDbNavFlat* navigator, TNavigateBtn index);
    ~TNavButton() override;

    TNavigateBtn Index() const { return FIndex; }
    TNavButtonStyle NavStyle() const { return FNavStyle; }
    void SetNavStyle(TNavButtonStyle style) { FNavStyle = style; }
    // The repeat timer; null until the button was first held down.
    QTimer* RepeatTimer() const { return FRepeatTimer; }
    // A tick of the repeat timer: from now on every 100 ms, and a click while the button stays
    // pressed. A click that fails stops the repeat.
    void TimerExpired();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    zzTDbNavFlat* FNavigator;
    TNavigateBtn FIndex;
    TNavButtonStyle FNavStyle = 0;
    QTimer* FRepeatTimer = nullptr;
};

class TNavDataLink : public DataLink {
public:
    explicit TNavDataLink(zzTDbNavFlat* ANav);
    ~TNavDataLink() override;

protected:
    void activeChanged() override;
    void dataSetChanged() override;
    // The class library's link treats a move of the cursor as a change of the dataset.
    void dataSetScrolled() override { dataSetChanged(); }
    void editingChanged() override;

private:
    zzTDbNavFlat* FNavigator;
};

class zzTDbNavFlat : public QWidget {
    Q_OBJECT
public:
    using ENavClick = Event<zzTDbNavFlat*, TNavigateBtn>;
    using ENavBtnClick = Event<zzTDbNavFlat*, bool&>;

    explicit zzTDbNavFlat(QWidget* parent = nullptr);
    ~zzTDbNavFlat() override;

    DataSource* GetDataSource() const;
    void SetDataSource(DataSource* source);
    TButtonSet VisibleButtons() const { return FVisibleButtons; }
    void SetVisibleButtons(TButtonSet buttons);
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool value);
    bool FlatButtons() const { return FFlatButtons; }
    void SetFlatButtons(bool value);
    const QStringList& Hints() const { return FHints; }
    void SetHints(const QStringList& hints);
    bool ConfirmDelete() const { return FConfirmDelete; }
    void SetConfirmDelete(bool value) { FConfirmDelete = value; }
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign value);

    ENavClick OnClick; // after every button click
    ENavBtnClick OnFirstClick;
    ENavBtnClick OnPriorClick;
    ENavBtnClick OnNextClick;
    ENavBtnClick OnLastClick;
    ENavBtnClick OnInsertClick;
    ENavBtnClick OnDeleteClick;
    ENavBtnClick OnEditClick; // set from code only: the form descriptions do not offer it
    ENavBtnClick OnPostClick;
    ENavBtnClick OnCancelClick;
    ENavBtnClick OnRefreshClick;

    // A button's click: its event, then (unless handled) its dataset action, when the data
    // source is active; then OnClick in any case. Delete asks first when ConfirmDelete is set,
    // and Cancel ends the button's part there.
    void BtnClick(TNavigateBtn Index);
    void SetBtnsState() { UpdateAllButtons(); }
    // Disables delete, insert, edit, post, cancel and refresh; the moves keep their state.
    void DisableEditingBtns();
    void MakeVisible(TButtonSet buttons);
    void MakeInVisible(TButtonSet buttons);
    // Places the bar with the fitted size.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    TNavButton* Button(TNavigateBtn index) const { return Buttons[size_t(index)]; }
    int ButtonWidth() const { return FButtonWidth; }
    QPoint MinBtnSize() const { return FMinBtnSize; }
    TNavigateBtn FocusedButton() const { return FFocusedButton; }

    // Gives the shown buttons equal widths that fill the bar, raising the size to the minimum of
    // the shown buttons; an unaligned bar takes the width the buttons fill.
    void FitButtons(int& width, int& height);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class TNavButton;
    friend class TNavDataLink;

    void CreateNavButtons();
    void ApplyCaptions();
    void ApplyHints();
    void ApplyVisibleButtons();
    void UpdateAllButtons();
    void UpdateMoveButtons();
    void UpdateEditButtons();
    void NavButtonMouseDown(TNavigateBtn index);
    void MoveFocus(TNavigateBtn button);
    const ENavBtnClick& ButtonEvent(TNavigateBtn index) const;
    void RunAction(TNavigateBtn index, DataSet& dataSet);
    int ShownCount() const;
    bool Aligned() const;
    // Fits to the present size and takes the result when the fitting changed it.
    void Refit();

    std::unique_ptr<TNavDataLink> FDataLink;
    TButtonSet FVisibleButtons = kAllNavButtons;
    QStringList FHints;
    bool FShowCaptions = true;
    bool FFlatButtons = false;
    bool FConfirmDelete = true;
    TAlign FAlign = alNone;
    int FButtonWidth = 0;
    QPoint FMinBtnSize{ 30, 38 };
    TNavigateBtn FFocusedButton = nbFirst;
    bool FFitting = false;
    std::array<TNavButton*, kNavButtonCount> Buttons{};
};
