// The navigator bar: fitting, button states, clicks, hints, keys and the repeat of held buttons.
#include "pix_fixture.h"
#include "platform/core/exceptions.h"
#include "programs/employee_pictures/controls/db_nav_flat.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QHBoxLayout>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Widths of the shown buttons only, in button order, picked out through the visible-button mask.
std::vector<int> widths(const zzTDbNavFlat& bar)
{
    std::vector<int> result;
    for (int i = 0; i < kNavButtonCount; ++i)
        if (bar.VisibleButtons() & navButtonBit(TNavigateBtn(i)))
            result.push_back(bar.Button(TNavigateBtn(i))->width());
    return result;
}

// First, Prior, Next, Last and Refresh: a set whose width splits unevenly.
constexpr TButtonSet kFiveButtons = navButtonBit(nbFirst) | navButtonBit(nbPrior)
    | navButtonBit(nbNext) | navButtonBit(nbLast) | navButtonBit(nbRefresh);

TEST(NavFitting, ShownButtonsShareTheBar)
{
    zzTDbNavFlat bar;
    // Ten 30-pixel buttons give 300 by 38.
    EXPECT_EQ(bar.size(), QSize(300, 38)) << "ten buttons with captions";
    // An unaligned bar ignores bounds smaller than its buttons need.
    bar.SetBounds(0, 0, 10, 10);
    EXPECT_EQ(bar.size(), QSize(300, 38));
    bar.SetShowCaptions(false);
    // Without captions each button shrinks to 20 by 22, so ten give 200.
    EXPECT_EQ(bar.size(), QSize(200, 22));
    EXPECT_EQ(bar.MinBtnSize(), QPoint(20, 22));
    EXPECT_EQ(bar.Button(nbFirst)->text(), "");
    bar.SetShowCaptions(true);

    // Five buttons in 152 pixels: aligned, the two left over go to the second and fourth.
    bar.SetVisibleButtons(kFiveButtons);
    bar.SetAlign(alLeft);
    // 152 / 5 = 30 with 2 left over, and those two pixels go to the second and fourth buttons.
    bar.SetBounds(0, 0, 152, 38);
    EXPECT_EQ(bar.ButtonWidth(), 30);
    EXPECT_EQ(widths(bar), (std::vector<int>{ 30, 31, 30, 31, 30 }));
    EXPECT_EQ(bar.width(), 152);
    EXPECT_EQ(bar.Button(nbPrior)->x(), 30);
    // Hidden buttons are moved past the right edge rather than removed.
    EXPECT_GT(bar.Button(nbInsert)->x(), bar.width()) << "hidden buttons lie outside";

    // Not aligned: the bar takes the width the buttons fill.
    bar.SetAlign(alNone);
    bar.SetBounds(0, 0, 152, 38);
    // Unaligned, the bar shrinks to five full buttons: 5 * 30 = 150.
    EXPECT_EQ(bar.width(), 150);
    EXPECT_EQ(widths(bar), (std::vector<int>{ 30, 30, 30, 30, 30 }));

    // In a layout the parent decides the width, as for an aligned bar.
    QWidget form;
    auto* layout = new QHBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* laidOut = new zzTDbNavFlat;
    laidOut->SetVisibleButtons(kFiveButtons);
    layout->addWidget(laidOut);
    form.resize(152, 38);
    form.show();
    // The layout hands the bar 152 pixels, which are split as in the aligned case.
    EXPECT_EQ(laidOut->width(), 152);
    EXPECT_EQ(widths(*laidOut), (std::vector<int>{ 30, 31, 30, 31, 30 }));

    // None shown: the fitting counts one; every button lies outside.
    bar.SetVisibleButtons(0);
    // With no button shown the count is taken as one, so the single width is the whole 150.
    EXPECT_EQ(bar.width(), 150);
    EXPECT_EQ(bar.ButtonWidth(), 150);
    for (int i = 0; i < kNavButtonCount; ++i)
        EXPECT_GT(bar.Button(TNavigateBtn(i))->x(), bar.width());
}

TEST(NavTexts, CaptionsHintsAndGlyphsComeFromTheResources)
{
    zzTDbNavFlat bar;
    // The ampersands mark each caption's mnemonic letter.
    const QStringList captions{ "&Top", "&Prev", "&Next", "&Btm", "&Add", "&Del", "&Edit", "&Save",
        "&Canc", "&Rget" };
    const QStringList hints{ "First Record", "Previous Record", "Next Record", "Last Record",
        "Insert Record", "Delete Record", "Edit Record", "Save Changes", "Cancel Changes",
        "Refresh Record" };
    for (int i = 0; i < kNavButtonCount; ++i) {
        TNavButton* button = bar.Button(TNavigateBtn(i));
        EXPECT_EQ(button->text(), captions[i]);
        EXPECT_EQ(button->toolTip(), hints[i]);
        EXPECT_FALSE(button->icon().isNull());
    }
    // An empty hint keeps the resource text, and buttons past the end of the list keep theirs too.
    bar.SetHints({ "", "Back one", "" });
    EXPECT_EQ(bar.Button(nbFirst)->toolTip(), "First Record");
    EXPECT_EQ(bar.Button(nbPrior)->toolTip(), "Back one");
    EXPECT_EQ(bar.Button(nbNext)->toolTip(), "Next Record");
}

class NavTest : public ::testing::Test, protected PixFixture {
protected:
    NavTest()
    {
        // Three pictures of employee 10 with orders 1 to 3 give a first, a middle and a last
        // record.
        exec(
            QStringLiteral(R"(INSERT INTO EmployeePictures (EpcId, EmpID, PictureOrder, Description)
            VALUES (1, 10, 1, 'one'), (2, 10, 2, 'two'), (3, 10, 3, 'three'))"));
        // Records every OnClick and checks that the bar names itself as the sender.
        bar.OnClick = [this](zzTDbNavFlat* sender, TNavigateBtn button) {
            EXPECT_EQ(sender, &bar);
            clicks.push_back(button);
        };
    }
    Table* pictures() { return table(QStringLiteral("EmployeePictures")); }
    static int order(Table* t)
    {
        return t->fieldByName(QStringLiteral("PictureOrder"))->asInteger();
    }
    // The enabled buttons as ten letters, "-" for a disabled one.
    QString states() const
    {
        // One letter per button in button order: First, Prior, Next, Last, Insert, Delete, Edit,
        // Save, Cancel, Refresh.
        const QString letters = QStringLiteral("FPNLIDESCR");
        QString result;
        for (int i = 0; i < kNavButtonCount; ++i)
            result += bar.Button(TNavigateBtn(i))->isEnabled() ? letters[i] : QLatin1Char('-');
        return result;
    }

    zzTDbNavFlat bar;
    std::vector<TNavigateBtn> clicks;
};

TEST_F(NavTest, ButtonStatesFollowTheDataset)
{
    EXPECT_EQ(states(), "----------") << "no data source";
    Table* t = pictures();
    DataSource* source = sourceOf(t);
    bar.SetDataSource(source);
    // On the first record First and Prior are off; Save and Cancel stay off until editing.
    EXPECT_EQ(states(), "--NLIDE--R") << "first record";
    t->next();
    EXPECT_EQ(states(), "FPNLIDE--R") << "middle";
    t->last();
    EXPECT_EQ(states(), "FP--IDE--R") << "last";
    t->edit();
    // While editing only Save, Cancel and Refresh are on.
    EXPECT_EQ(states(), "-------SCR") << "editing";
    t->cancel();
    t->last();
    // DisableEditingBtns turns off the editing buttons and Refresh, leaving the moves as they
    // were; SetBtnsState recomputes everything from the dataset.
    bar.DisableEditingBtns();
    EXPECT_EQ(states(), "FP--------");
    bar.SetBtnsState();
    EXPECT_EQ(states(), "FP--IDE--R");
    bar.setEnabled(false);
    EXPECT_EQ(states(), "----------") << "disabled bar";
    bar.setEnabled(true);
    EXPECT_EQ(states(), "FP--IDE--R");

    t->setRange({ 99 }, { 99 });
    // An empty range turns off every move and Delete, but leaves Insert, Edit and Refresh.
    EXPECT_EQ(states(), "----I-E--R") << "empty";
    t->close();
    EXPECT_EQ(states(), "----------") << "closed";

    Table* emp = employees();
    bar.SetDataSource(sourceOf(emp));
    // A read-only table enables no editing button at all.
    EXPECT_EQ(states(), "--NL-----R") << "read-only";
}

TEST_F(NavTest, ClicksRunTheEventThenTheActionThenOnClick)
{
    Table* t = pictures();
    bar.SetDataSource(sourceOf(t));
    t->last();

    std::vector<QString> steps;
    // Setting handeled skips the built-in move, but OnClick still runs.
    bar.OnFirstClick = [&](zzTDbNavFlat*, bool& handeled) {
        steps.push_back("first event");
        handeled = true;
    };
    // Leaving handeled untouched lets the move run, from order 3 to 2.
    bar.OnPriorClick = [&](zzTDbNavFlat*, bool&) { steps.push_back("prior event"); };
    bar.BtnClick(nbFirst);
    EXPECT_EQ(order(t), 3) << "handled: the record stays";
    bar.BtnClick(nbPrior);
    EXPECT_EQ(order(t), 2);
    EXPECT_EQ(steps, (std::vector<QString>{ "first event", "prior event" }));
    EXPECT_EQ(clicks, (std::vector<TNavigateBtn>{ nbFirst, nbPrior }));

    // The user's click goes the same way.
    QTest::mouseClick(bar.Button(nbNext), Qt::LeftButton);
    EXPECT_EQ(order(t), 3);
    EXPECT_EQ(clicks.back(), nbNext);

    bar.BtnClick(nbEdit);
    t->fieldByName(QStringLiteral("Description"))->setAsString(QStringLiteral("changed"));
    // Edit, change and post end in Browse with the new value and no message.
    bar.BtnClick(nbPost);
    EXPECT_EQ(t->state(), DataSetState::Browse);
    EXPECT_EQ(t->fieldByName(QStringLiteral("Description"))->asString(), "changed");
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(NavTest, DeleteAsksFirstUnlessConfirmationIsOff)
{
    Table* t = pictures();
    bar.SetDataSource(sourceOf(t));
    int deleteEvents = 0;
    bar.OnDeleteClick = [&](zzTDbNavFlat*, bool&) { ++deleteEvents; };

    // Cancel at the confirmation stops the delete and its event, but OnClick is still recorded.
    prompts().scriptButton(PromptButton::Cancel);
    bar.BtnClick(nbDelete);
    EXPECT_EQ(messages(), QStringList{ "Delete current Record?" });
    EXPECT_EQ(prompts().shown().first().request.kind, PromptKind::Confirmation);
    EXPECT_EQ(deleteEvents, 0);
    EXPECT_EQ(t->recordCount(), 3);
    EXPECT_EQ(clicks, std::vector<TNavigateBtn>{ nbDelete });

    prompts().scriptButton(PromptButton::Ok);
    bar.BtnClick(nbDelete);
    EXPECT_EQ(deleteEvents, 1);
    EXPECT_EQ(t->recordCount(), 2);

    // With confirmation off the delete runs without any prompt.
    bar.SetConfirmDelete(false);
    prompts().clear();
    bar.BtnClick(nbDelete);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(deleteEvents, 2);
    EXPECT_EQ(t->recordCount(), 1);
}

TEST_F(NavTest, WithoutAnActiveDataSourceOnlyOnClickRuns)
{
    int events = 0;
    bar.OnNextClick = [&](zzTDbNavFlat*, bool&) { ++events; };
    // With no data source and then a closed table, the per-button events are skipped and no
    // message appears, yet OnClick runs for every click.
    bar.BtnClick(nbNext);
    Table* t = pictures();
    bar.SetDataSource(sourceOf(t));
    t->close();
    bar.BtnClick(nbNext);
    bar.BtnClick(nbDelete);
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(clicks, (std::vector<TNavigateBtn>{ nbNext, nbNext, nbDelete }));
}

TEST_F(NavTest, ArrowsMoveTheFocusOverShownButtonsAndSpaceClicks)
{
    Table* t = pictures();
    bar.SetDataSource(sourceOf(t));
    // Only First, Next and Last are shown, so the arrow keys must skip the hidden buttons.
    bar.SetVisibleButtons(navButtonBit(nbFirst) | navButtonBit(nbNext) | navButtonBit(nbLast));
    bar.setFocusPolicy(Qt::StrongFocus);
    bar.show();
    // The focus starts on the first shown button.
    EXPECT_EQ(bar.FocusedButton(), nbFirst);

    std::vector<TNavigateBtn> focus;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(&bar, Qt::Key_Right);
        focus.push_back(bar.FocusedButton());
    }
    // The last button takes the focus even when hidden.
    EXPECT_EQ(focus, (std::vector<TNavigateBtn>{ nbNext, nbLast, nbRefresh, nbRefresh }));
    focus.clear();
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(&bar, Qt::Key_Left);
        focus.push_back(bar.FocusedButton());
    }
    // From the hidden last button, Left goes back to Last, the nearest shown button.
    EXPECT_EQ(focus, (std::vector<TNavigateBtn>{ nbLast, nbNext, nbFirst, nbFirst }));

    QTest::keyClick(&bar, Qt::Key_Right);
    // Space clicks the focused button, Next, moving from order 1 to 2.
    QTest::keyClick(&bar, Qt::Key_Space);
    EXPECT_EQ(order(t), 2);
    EXPECT_EQ(clicks, std::vector<TNavigateBtn>{ nbNext });

    // A disabled button is not clicked.
    QTest::keyClick(&bar, Qt::Key_Left);
    t->first();
    // On the first record First is disabled, so Space on it adds no click.
    QTest::keyClick(&bar, Qt::Key_Space);
    EXPECT_EQ(clicks.size(), 1u);

    // A pressed button takes the focus within the bar.
    QTest::mousePress(bar.Button(nbLast), Qt::LeftButton);
    EXPECT_EQ(bar.FocusedButton(), nbLast);
    QTest::mouseRelease(bar.Button(nbLast), Qt::LeftButton);
}

TEST_F(NavTest, HeldPriorAndNextRepeat)
{
    Table* t = pictures();
    bar.SetDataSource(sourceOf(t));
    bar.show();
    TNavButton* next = bar.Button(nbNext);
    // Only Prior and Next may repeat when held.
    EXPECT_TRUE(next->NavStyle() & nsAllowTimer);
    EXPECT_TRUE(bar.Button(nbPrior)->NavStyle() & nsAllowTimer);
    EXPECT_FALSE(bar.Button(nbLast)->NavStyle() & nsAllowTimer);

    // A press only starts the repeat timer at 400 ms; nothing is clicked yet.
    QTest::mousePress(next, Qt::LeftButton);
    ASSERT_NE(next->RepeatTimer(), nullptr);
    EXPECT_TRUE(next->RepeatTimer()->isActive());
    EXPECT_EQ(next->RepeatTimer()->interval(), 400);
    EXPECT_TRUE(clicks.empty());

    // Each expiry clicks once, and after the first the interval drops to 100 ms.
    next->TimerExpired(); // at 400 ms
    EXPECT_EQ(next->RepeatTimer()->interval(), 100);
    EXPECT_EQ(order(t), 2);
    next->TimerExpired(); // and every 100 ms after
    EXPECT_EQ(order(t), 3);
    EXPECT_EQ(clicks, (std::vector<TNavigateBtn>{ nbNext, nbNext }));

    // Released over the button: the button's own click, and the repeat ends.
    t->first();
    // The release over the button adds its own click, from 1 to 2, and stops the timer.
    QTest::mouseRelease(next, Qt::LeftButton);
    EXPECT_FALSE(next->RepeatTimer()->isActive());
    EXPECT_EQ(clicks.size(), 3u);
    EXPECT_EQ(order(t), 2);

    // A repeated click that fails stops the repeat and passes the error on.
    bar.OnNextClick = [](zzTDbNavFlat*, bool&) { throw EConvertError(QStringLiteral("broken")); };
    QTest::mousePress(next, Qt::LeftButton);
    QDeadlineTimer deadline(5000);
    // The real timer is left to fire, for at most five seconds, until the failing click stops it.
    while (next->RepeatTimer()->isActive() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(next->RepeatTimer()->isActive());
    EXPECT_EQ(order(t), 2) << "the failed click moved nothing";
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains("broken"));
    // The empty handler is restored before the release, whose own click would otherwise throw
    // again.
    bar.OnNextClick = zzTDbNavFlat::ENavBtnClick::Handler();
    QTest::mouseRelease(next, Qt::LeftButton);
}

} // namespace
