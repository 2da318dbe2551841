// Two Pellidor programs on one data folder, each with its own connection to the database, as on
// two workstations: a change one of them stored is never overwritten or lost by the other, which
// says so, shows the list again and leaves the pictures folder holding exactly the files the
// entries name; decisions about files are taken on the records as they stand.
#include "foundation/project_vars/project_var.h"
#include "foundation/startup/vyx_glb.h"
#include "pix_form_fixture.h"
#include "platform/table/table_database.h"
#include "support/scripted_prompts.h"
#include "support/sqlite_rows.h"
#include "ui_emp_pix_form.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <set>

namespace {

// The second program: its own connection, data module, card designer and form.
struct SecondProgram {
    SecondProgram()
    {
        database.setDatabaseName(QStringLiteral("VYX on the other workstation"));
        dm = std::make_unique<TPellidor_Dm>();
        dm->EmpMast->setDatabase(&database);
        dm->EmpPics->setDatabase(&database);
        viewForm = std::make_unique<TEmpViewForm>(*ProjectVar);
        form = std::make_unique<TEmpPixForm>(*dm, *viewForm);
    }
    ~SecondProgram()
    {
        viewForm->IsDirty = false;
        form.reset();
        viewForm.reset();
        dm.reset();
    }

    TableDatabase database;
    std::unique_ptr<TPellidor_Dm> dm;
    std::unique_ptr<TEmpViewForm> viewForm;
    std::unique_ptr<TEmpPixForm> form;
};

const QString kChangedMeanwhile
    = QStringLiteral("The pictures of this employee were changed meanwhile; nothing was stored."
                     "\rThe list is shown again.\r");

class PixTwoProgramsTest : public PixFormFixture {
public:
    using PixFormFixture::click;
    using PixFormFixture::db;

    // Employee 10: an ID card photo with its file, a site badge and a spare entry without one.
    // Program A is the fixture's form, program B the second one; both show employee 10.
    void openBoth()
    {
        addRecord(10, 1, QStringLiteral("ID card photo"), QStringLiteral("10_1.jpg"));
        addRecord(10, 2, QStringLiteral("Site badge"));
        addRecord(10, 3, QStringLiteral("Spare"));
        savePicture(folder(10) + QStringLiteral("10_1.jpg"), 60, 40, "JPG");
        open();
        second = std::make_unique<SecondProgram>();
        second->database.setAliasName(db->database.aliasName());
        second->database.setFileName(db->database.fileName());
        second->form->FormActivate();
    }

    TEmpPixForm& a() const { return *form; }
    TEmpPixForm& b() const { return *second->form; }

    static void select(TEmpPixForm& on, int index) { selectEntry(on, index); }
    static void modify(TEmpPixForm& on, const QString& text)
    {
        on.ui()->DescEdit->setText(text);
        on.ui()->SaveBtn->click();
    }
    void openPicture(TEmpPixForm& on, const QString& name)
    {
        db->prompts().scriptFile(outsidePicture(name));
        on.ui()->btnOpen->click();
    }
    void saveAs(TEmpPixForm& on, const QString& name)
    {
        db->prompts().scriptFile(folder(10) + name, 1);
        on.ui()->btnSave->click();
    }
    void answerYes(QAbstractButton* button)
    {
        db->prompts().scriptButton(PromptButton::Yes);
        button->click();
    }

    // Employee 10's records as the database holds them: "order description file".
    QStringList records() const
    {
        return sqliteRowTexts(dataPath + QStringLiteral("VYX.db"),
            QStringLiteral("SELECT PictureOrder, Description, FileName FROM EmployeePictures "
                           "WHERE EmpID = 10 ORDER BY PictureOrder"));
    }
    static QStringList listOf(const TEmpPixForm& on)
    {
        QStringList texts;
        for (int i = 0; i + 1 < on.ui()->DescList->count(); ++i)
            texts << on.ui()->DescList->item(i)->text();
        return texts;
    }
    QStringList descriptions() const
    {
        QStringList texts;
        for (const QString& row : records())
            texts << row.section(u' ', 1).section(u' ', 0, -2);
        return texts;
    }

    // The files of the employee's folder are exactly those the records name.
    void expectFilesAsNamed() const
    {
        std::set<QString> named;
        for (const QString& row : records())
            if (const QString file = row.section(u' ', -1); !file.isEmpty())
                named.insert(file);
        const QStringList files = QDir(folder(10)).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(std::set<QString>(files.begin(), files.end()), named);
    }

    std::unique_ptr<SecondProgram> second;

protected:
    ~PixTwoProgramsTest() override { second.reset(); }
};

struct MeanwhileCase {
    const char* name;
    // What B does first (selects an entry, opens a picture); may be empty.
    std::function<void(PixTwoProgramsTest&)> bBegins;
    // What A stores meanwhile.
    std::function<void(PixTwoProgramsTest&)> aStores;
    // What B then does, on the list it showed before.
    std::function<void(PixTwoProgramsTest&)> bWrites;
};

void PrintTo(const MeanwhileCase& c, std::ostream* os)
{
    *os << c.name;
}

class PixMeanwhileTest : public PixTwoProgramsTest,
                         public ::testing::WithParamInterface<MeanwhileCase> { };

using P = PixTwoProgramsTest;

const MeanwhileCase kMeanwhileCases[] = {
    { "ModifyOfADescriptionTheOtherModified", [](P& t) { P::select(t.b(), 1); },
        [](P& t) {
            P::select(t.a(), 1);
            P::modify(t.a(), QStringLiteral("Site badge, front gate"));
        },
        [](P& t) { P::modify(t.b(), QStringLiteral("Site badge, back gate")); } },
    { "SaveOfAPictureOverTheOnesTheOtherSaved",
        [](P& t) {
            P::select(t.b(), 1);
            t.openPicture(t.b(), QStringLiteral("b.png"));
        },
        [](P& t) {
            P::select(t.a(), 1);
            t.openPicture(t.a(), QStringLiteral("a.png"));
            t.saveAs(t.a(), QStringLiteral("siteA.bmp"));
        },
        [](P& t) { t.saveAs(t.b(), QStringLiteral("siteB.bmp")); } },
    { "SaveOfAPictureOfAnEntryTheOtherDeleted",
        [](P& t) {
            P::select(t.b(), 1);
            t.openPicture(t.b(), QStringLiteral("late.png"));
        },
        [](P& t) {
            P::select(t.a(), 1);
            t.answerYes(t.a().ui()->DeleteBtn);
        },
        [](P& t) { t.saveAs(t.b(), QStringLiteral("late.bmp")); } },
    { "DeletePictureTheOtherReplaced", [](P& t) { P::select(t.b(), 0); },
        [](P& t) {
            P::select(t.a(), 0);
            t.answerYes(t.a().ui()->DelPicBtn);
            t.openPicture(t.a(), QStringLiteral("sample.png"));
            t.saveAs(t.a(), QStringLiteral("new1.bmp"));
        },
        [](P& t) { t.answerYes(t.b().ui()->DelPicBtn); } },
    { "UpOfAnEntryTheOtherModified", [](P& t) { P::select(t.b(), 1); },
        [](P& t) {
            P::select(t.a(), 1);
            P::modify(t.a(), QStringLiteral("Site badge 2026"));
        },
        [](P& t) { t.b().ui()->UpBtn->click(); } },
    { "DownOverAnEntryWhosePictureTheOtherSaved", [](P& t) { P::select(t.b(), 0); },
        [](P& t) {
            P::select(t.a(), 1);
            t.openPicture(t.a(), QStringLiteral("a.png"));
            t.saveAs(t.a(), QStringLiteral("badge.bmp"));
        },
        [](P& t) { t.b().ui()->DownBtn->click(); } },
    { "InsertBeforeAnEntryTheOtherModified", [](P& t) { P::select(t.b(), 1); },
        [](P& t) {
            P::select(t.a(), 2);
            P::modify(t.a(), QStringLiteral("Spare key card"));
        },
        [](P& t) { t.b().ui()->AddBtn->click(); } },
    { "InsertBeforeAnEntryTheOtherDeleted", [](P& t) { P::select(t.b(), 1); },
        [](P& t) {
            P::select(t.a(), 2);
            t.answerYes(t.a().ui()->DeleteBtn);
        },
        [](P& t) { t.b().ui()->AddBtn->click(); } },
    { "DeleteOfAnEntryTheOtherModified", [](P& t) { P::select(t.b(), 1); },
        [](P& t) {
            P::select(t.a(), 1);
            P::modify(t.a(), QStringLiteral("Site badge 2026"));
        },
        [](P& t) { t.answerYes(t.b().ui()->DeleteBtn); } },
    { "ModifyOnTheEmptyEntryAfterTheOtherAddedOne", [](P& t) { P::select(t.b(), 3); },
        [](P& t) {
            P::select(t.a(), 3);
            P::modify(t.a(), QStringLiteral("Parking permit"));
        },
        [](P& t) { P::modify(t.b(), QStringLiteral("Canteen card")); } },
};

TEST_P(PixMeanwhileTest, TheOthersChangeIsKeptAndTheListShownAgain)
{
    const MeanwhileCase& c = GetParam();
    openBoth();
    if (c.bBegins)
        c.bBegins(*this);
    c.aStores(*this);
    const QStringList afterA = records();
    const int shown = db->messages().size();
    c.bWrites(*this);

    EXPECT_EQ(records(), afterA) << "the other program's change is kept";
    ASSERT_GT(db->messages().size(), shown);
    EXPECT_TRUE(db->messages().last().startsWith(kChangedMeanwhile))
        << db->messages().last().toStdString();
    EXPECT_EQ(listOf(b()), descriptions()) << "the list shown again";
    EXPECT_EQ(listOf(a()), descriptions());
    expectFilesAsNamed();
    EXPECT_FALSE(second->database.inTransaction());
    EXPECT_EQ(db->prompts().pendingAnswers(), 0);

    // The list read again takes B's next change.
    P::select(b(), 0);
    P::modify(b(), QStringLiteral("after the reload"));
    EXPECT_EQ(descriptions().value(0), QStringLiteral("after the reload"));
}

INSTANTIATE_TEST_SUITE_P(Cases, PixMeanwhileTest, ::testing::ValuesIn(kMeanwhileCases),
    [](const ::testing::TestParamInfo<MeanwhileCase>& info) {
        return std::string(info.param.name);
    });

// B showed the employee before A replaced the picture of entry 1 and only looks at that entry
// afterwards: it shows A's picture, says nothing is missing and stores nothing, with or without
// the right to change pictures.
TEST_F(PixTwoProgramsTest, AProgramThatOnlyLooksShowsThePictureTheOtherSaved)
{
    for (const bool right : { true, false }) {
        SCOPED_TRACE(right);
        ProjectVar->AuthStr = QStringLiteral("Y");
        second.reset();
        form.reset();
        db->exec(QStringLiteral("DELETE FROM EmployeePictures"));
        QDir(folder(10)).removeRecursively();
        openBoth();
        select(b(), 1);
        select(a(), 0);
        answerYes(a().ui()->DelPicBtn);
        openPicture(a(), QStringLiteral("sample.png"));
        saveAs(a(), QStringLiteral("new1.bmp"));
        ASSERT_EQ(records().value(0), QStringLiteral("1 ID card photo new1.bmp"));

        ProjectVar->AuthStr = right ? QStringLiteral("Y") : QStringLiteral("N");
        const QStringList before = records();
        const int shown = db->messages().size();
        select(b(), 0);
        EXPECT_EQ(db->messages().size(), shown) << db->messages().last().toStdString();
        EXPECT_EQ(records(), before);
        EXPECT_TRUE(b().IsPicLoaded);
        EXPECT_EQ(b().PicFileName, QStringLiteral("new1.bmp"));
        EXPECT_EQ(b().ui()->StatusPanel0->text(), QStringLiteral("new1.bmp"));
        EXPECT_FALSE(b().ui()->PMultiImage->isEmpty());
        expectFilesAsNamed();
    }
}

// A second program that answers a file dialog only after another program has saved: the file
// dialog's check has passed, and what the other stored meanwhile is found inside the write.
class OtherSavesDuringTheDialog : public ScriptedPromptService {
public:
    std::optional<ChosenFile> chooseFileAndFilter(const FileDialogRequest& request) override
    {
        std::optional<ChosenFile> chosen = ScriptedPromptService::chooseFileAndFilter(request);
        if (request.mode == FileDialogRequest::Mode::Save && meanwhile)
            std::exchange(meanwhile, nullptr)();
        return chosen;
    }
    std::function<void()> meanwhile;
};

// Two entries saved under one name: the one stored second is refused, whether the name was
// taken before its dialog or while it was open; and a file another entry names is never deleted
// by a program whose list does not know that entry's name.
TEST_F(PixTwoProgramsTest, OneFileIsNeverTheFileOfTwoEntriesNorDeletedUnderAnother)
{
    openBoth();
    select(a(), 2);
    select(b(), 1);
    openPicture(a(), QStringLiteral("a.png"));
    openPicture(b(), QStringLiteral("b.png"));
    saveAs(a(), QStringLiteral("shared.bmp"));
    const QByteArray saved = readFileBytes(folder(10) + QStringLiteral("shared.bmp"));
    db->prompts().scriptFile(folder(10) + QStringLiteral("shared.bmp"), 1);
    db->prompts().scriptCancelFile();
    b().ui()->btnSave->click();
    EXPECT_EQ(db->messages().last(),
        QStringLiteral("Another picture of this employee is kept in the file:\rshared.bmp\r"
                       "Please choose another name."));
    EXPECT_EQ(records(),
        (QStringList{ "1 ID card photo 10_1.jpg", "2 Site badge ", "3 Spare shared.bmp" }));
    EXPECT_EQ(readFileBytes(folder(10) + QStringLiteral("shared.bmp")), saved);

    // B's dialog passes first; A stores the name before B writes.
    {
        ScopedPrompts<OtherSavesDuringTheDialog> prompts;
        prompts->scriptFile(folder(10) + QStringLiteral("both.bmp"), 1);
        prompts->meanwhile = [&] {
            prompts->scriptFile(folder(10) + QStringLiteral("both.bmp"), 1);
            a().ui()->btnSave->click();
        };
        b().ui()->btnSave->click();
        ASSERT_FALSE(prompts->shownTexts().isEmpty());
        EXPECT_EQ(prompts->shownTexts().last(),
            kChangedMeanwhile
                + QStringLiteral("Another picture of this employee is kept in the file both.bmp."));
        EXPECT_EQ(prompts->pendingAnswers(), 0);
    }
    EXPECT_EQ(records(),
        (QStringList{ "1 ID card photo 10_1.jpg", "2 Site badge ", "3 Spare both.bmp" }));
    expectFilesAsNamed();

    // Another program gave entry 2 the name of entry 3's file after A showed the list: A's
    // deletes of entry 3's picture and of entry 3 leave the file to entry 2.
    db->exec(QStringLiteral("UPDATE EmployeePictures SET FileName = 'BOTH.bmp' WHERE "
                            "PictureOrder = 2"));
    select(a(), 2);
    answerYes(a().ui()->DeleteBtn);
    EXPECT_EQ(records(), (QStringList{ "1 ID card photo 10_1.jpg", "2 Site badge BOTH.bmp" }));
    EXPECT_TRUE(QFile::exists(folder(10) + QStringLiteral("both.bmp")));
}

} // namespace
