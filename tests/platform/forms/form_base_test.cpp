// The form base: creation, activation once per showing, closing, placement, border and width.
#include "platform/app/title_bar.h"
#include "probe_form.h"
#include "ui_probe_form.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <utility>

TEST(FormBase, OnCreateRunsOnceWhenTheFormIsBuilt)
{
    ProbeForm form;
    EXPECT_EQ(form.log, QStringList{ "Form.OnCreate" });
}

TEST(FormBase, SetUpRunsOncePerShowingNotOnReactivation)
{
    ProbeForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.setUpRuns, 1);

    // The form's own message box takes the activation and gives it back.
    auto* box = new QMessageBox(QMessageBox::Information, "Note", "Done", QMessageBox::Ok, &form);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == box; }));
    box->close();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; }));
    EXPECT_GE(form.log.count("Form.OnActivate"), 2);
    EXPECT_EQ(form.setUpRuns, 1);

    // Closing ends the showing; the next showing sets up again.
    form.close();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.setUpRuns, 2);
}

TEST(FormBase, CentredDialogKeepsItsDesignedSize)
{
    ProbeForm form;
    form.setPosition(FormBase::Position::ScreenCenter);
    form.setBorderStyle(FormBase::BorderStyle::Dialog);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((form.frameGeometry().center() - screenCentre).manhattanLength(), 2);
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

// The title bar's minimise and maximise buttons of each border style, and a fixed dialog that
// can be minimised (a program's only window) staying fixed in size.
TEST(FormBase, TitleBarButtonsFollowTheBorderStyle)
{
    using Style = FormBase::BorderStyle;
    const struct {
        const char* name;
        Style style;
        std::optional<std::pair<bool, bool>> minMax; // set after the style
        bool minimize;
        bool maximize;
        bool fixedSize;
    } cases[] = {
        { "new form", Style::Sizeable, std::nullopt, true, true, false },
        { "dialog", Style::Dialog, std::nullopt, false, false, true },
        { "dialog with minimise", Style::Dialog, std::pair{ true, false }, true, false, true },
        { "sizeable without maximise", Style::Sizeable, std::pair{ true, false }, true, false,
            false },
    };
    for (const auto& c : cases) {
        ProbeForm form;
        if (c.style != Style::Sizeable)
            form.setBorderStyle(c.style);
        if (c.minMax)
            form.setMinMaxButtons(c.minMax->first, c.minMax->second);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        const Qt::WindowFlags flags = form.windowFlags();
        EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.minimize) << c.name;
        EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), c.maximize) << c.name;
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint)) << c.name;
        EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint)) << c.name;
        EXPECT_EQ(form.minimumSize() == form.maximumSize(), c.fixedSize) << c.name;
    }
}

// A window is at least as wide as a title bar that shows its whole title; a title that fits
// leaves the designed width alone. A fixed dialog keeps the width it was widened to.
TEST(FormBase, TheWindowIsWideEnoughForItsTitle)
{
    using Style = FormBase::BorderStyle;
    const struct {
        const char* title;
        Style style;
    } cases[] = {
        { "Note", Style::Dialog },
        { "Export File Type Selection", Style::Dialog },
        { "Select the folder the exported reports of every branch are written into",
            Style::Dialog },
        { "Select the folder the exported reports of every branch are written into",
            Style::Sizeable },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ProbeForm form;
        form.setBorderStyle(c.style);
        form.setWindowTitle(QString::fromLatin1(c.title));
        form.layout()->activate();
        const int designed = 260;
        form.resize(designed, form.height());
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_EQ(form.width(), std::max(designed, titleBarWidth(form)));
        QFont bold = form.font();
        bold.setBold(true);
        EXPECT_GT(form.width(), QFontMetrics(bold).horizontalAdvance(form.windowTitle()));
        if (c.style == Style::Dialog) {
            EXPECT_EQ(form.minimumWidth(), form.maximumWidth());
        }
    }
}

TEST(FormBase, ValueLabelsKeepTheirWidthWhateverTheyShow)
{
    // A fixed-size form with a code and a description side by side, as the criteria forms show
    // a chosen zone; a caption without a frame above them.
    class CriteriaForm : public FormBase {
    public:
        CriteriaForm()
        {
            auto* grid = new QGridLayout(this);
            caption = new QLabel(QStringLiteral("Zone Code"));
            code = new QLabel(QStringLiteral("All"));
            code->setFrameShape(QFrame::Panel);
            code->setFrameShadow(QFrame::Sunken);
            description = new QLabel(QStringLiteral("All Zones"));
            description->setFrameShape(QFrame::Panel);
            description->setMinimumWidth(220);
            picture = new QLabel;
            picture->setFrameShape(QFrame::Box);
            picture->setScaledContents(true);
            grid->addWidget(picture, 2, 0);
            grid->addWidget(caption, 0, 0);
            grid->addWidget(code, 1, 0);
            grid->addWidget(description, 1, 1);
            setBorderStyle(BorderStyle::Dialog);
        }
        QLabel* caption;
        QLabel* code;
        QLabel* description;
        QLabel* picture;
    };
    CriteriaForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRect code = form.code->geometry();
    const QRect description = form.description->geometry();

    form.code->setText(QStringLiteral("HOUSTON NORTH"));
    form.description->setText(QStringLiteral("Houston North, the zone beyond the ring road"));
    form.layout()->activate();
    EXPECT_EQ(form.code->geometry(), code);
    EXPECT_EQ(form.description->geometry(), description);
    EXPECT_EQ(form.caption->minimumWidth(), 0) << "a caption is not held";
    EXPECT_EQ(form.picture->minimumWidth(), 0) << "nor is a picture";
}

TEST(FormBase, AnEmbeddedFormFillsItsPanelAndHasNoActivationOfItsOwn)
{
    QWidget host;
    host.resize(400, 300);
    auto* panel = new QWidget(&host);
    panel->setGeometry(10, 10, 300, 200);
    auto* form = new ProbeForm;
    form->embedIn(panel);
    EXPECT_TRUE(form->isEmbedded());
    EXPECT_EQ(form->parentWidget(), panel);

    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    EXPECT_EQ(form->geometry(), panel->rect());

    // The host window is activated twice; the embedded form fires nothing.
    auto* other = new QWidget;
    other->setAttribute(Qt::WA_DeleteOnClose);
    other->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other));
    other->close();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &host; }));
    EXPECT_EQ(form->log.count("Form.OnActivate"), 0);
    EXPECT_EQ(form->setUpRuns, 0);
}
