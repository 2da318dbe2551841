// The picture list of the employee form: choosing, adding, deleting and moving entries, and
// writing their records (descriptions, orders, file names).
#include "foundation/routines/string_routines.h"
#include "platform/files/file_system.h"
#include "platform/files/names_ignoring_case.h"
#include "platform/table/database_error.h"
#include "platform/table/table.h"
#include "platform/table/table_database.h"
#include "programs/employee_pictures/emp_pix_form.h"
#include "programs/employee_pictures/emp_pix_form_internal.h"
#include "programs/employee_pictures/emp_view_form.h"
#include "programs/employee_pictures/pellidor_dm.h"
#include "programs/employee_pictures/pix_files.h"
#include "ui_emp_pix_form.h"
#include "ui_emp_view_form.h"

namespace {

// Cancels a pending edit or insert of the table, keeping the first error.
void CancelEditing(Table& table)
{
    // Only a pending edit or insert is cancelled; in any other state the table is left as it is,
    // so a rollback that happens before any edit or after a post needs no check of its own.
    if (table.state() == DataSetState::Edit || table.state() == DataSetState::Insert)
        table.cancel();
}

} // namespace

using namespace EmpPixFormInternal;

// ---------------------------------------------------------------------------------------------
// The list

void TEmpPixForm::DescListClick()
{
    // Clicking the row already shown does nothing; only a different row goes on to SelectPicture.
    if (m_ui->DescList->currentRow() != CurrPicIndex)
        SelectPicture();
}

void TEmpPixForm::DescEditChange()
{
    // Only the first keystroke after a clean state refreshes the buttons; later keystrokes return
    // at once.
    if (IsDescDirty)
        return;
    IsDescDirty = true;
    UpdatePicButtons();
}

void TEmpPixForm::ShowModifyMessage()
{
    Inform(QStringLiteral("Please enter picture description,\rand then click on Modify button."));
}

void TEmpPixForm::SaveBtnClick()
{
    // A blank or whitespace-only description is refused; otherwise the edit is marked dirty, so
    // that SelectPicture, called for the current row, finds a description to store.
    if (m_ui->DescEdit->text().trimmed().isEmpty()) {
        ShowModifyMessage();
        return;
    }
    IsDescDirty = true;
    SelectPicture();
    FocusControl(m_ui->DescList);
}

void TEmpPixForm::UndoBtnClick()
{
    Ui::TEmpPixForm& ui = *m_ui;
    // The list row holds the description as last stored or read, so undo takes it back from there.
    ui.DescEdit->setText(ui.DescList->item(CurrPicIndex)->text());
    IsDescDirty = false;
    UpdatePicButtons();
}

void TEmpPixForm::AddBtnClick()
{
    Ui::TEmpPixForm& ui = *m_ui;
    // A new entry is added only while the current one has a stored, non-blank description; a dirty
    // edit must be stored first.
    if (ui.DescEdit->text().trimmed().isEmpty() || IsDescDirty) {
        ShowModifyMessage();
        return;
    }
    // The new entry goes before the current one. With PicCount 3 and at 1, DenseOrders gives
    // {1,3,4}: entries 1 and 2 move to orders 3 and 4, which frees 2, and the new record takes
    // order at + 1 = 2 at index 1.
    const int at = CurrPicIndex;
    const bool written = WriteRecords([&] {
        RenumberEntries(DenseOrders(PicCount, at));
        entries_.insert(entries_.begin() + at, AppendRecord(at + 1, QString()));
    });
    if (!written)
        return;
    // The list changes only after the commit; a rolled-back write has already restored entries_.
    ui.DescList->insertItem(at, QString());
    ui.DescList->setCurrentRow(at);
    PicCount = toSmallInt(PicCount + 1);
    PicFileName.clear();
    ui.DescEdit->setText(QString());
    FocusControl(ui.DescEdit);
}

void TEmpPixForm::DeleteBtnClick()
{
    Ui::TEmpPixForm& ui = *m_ui;
    // An index at or past PicCount has no record, so there is nothing to delete.
    if (CurrPicIndex >= PicCount)
        return;
    const int at = CurrPicIndex;
    // Confirmation is asked only when the row or the edit box has text; an empty entry is deleted
    // without asking.
    if ((!ui.DescList->item(at)->text().isEmpty() || !ui.DescEdit->text().isEmpty())
        && Ask(PromptKind::Confirmation, QStringLiteral("Delete this record?"),
               { PromptButton::Yes, PromptButton::No })
            != PromptButton::Yes)
        return;
    // The name is taken before the write, because the entry is erased from entries_ inside it.
    const QString fileName = entries_[size_t(at)].fileName;
    const bool written = WriteRecords([&] {
        FindEntry(at);
        // The record is deleted as it was read, then the rest are renumbered densely: deleting
        // index 1 of orders 1,2,3,4 leaves 1,3,4, which become 1,2,3.
        dm_.EmpPics->deleteRecord(entries_[size_t(at)].asRead);
        entries_.erase(entries_.begin() + at);
        RenumberEntries(DenseOrders(PicCount - 1));
    });
    if (!written)
        return;
    delete ui.DescList->takeItem(at);
    PicCount = toSmallInt(PicCount - 1);
    // The file goes after its record, so that a failed write leaves a record with its file.
    if (IsPicLoaded || storedUnreadable_) {
        // The file stays on disk when another record of the employee still names it.
        DeleteUnnamedFile(fileName);
        PicFileName.clear();
        IsPicLoaded = false;
        IsPicSaved = false;
        ClearPicture();
        ShowPicFileName();
    }
    // CurrPicIndex is unchanged, so the row that followed the deleted one becomes current.
    ui.DescList->setCurrentRow(CurrPicIndex);
    ui.DescEdit->setText(ui.DescList->item(CurrPicIndex)->text());
    IsDescDirty = false;
    SelectPicture();
    FocusControl(ui.DescList);
    UpdatePicButtons();
}

void TEmpPixForm::UpBtnClick()
{
    // Up needs a real entry below the top; Down needs a real entry after the current one, so it
    // never moves the row past the last entry.
    const int i = CurrPicIndex;
    if (i > 0 && i < PicCount)
        MoveEntry(i, i - 1);
}

void TEmpPixForm::DownBtnClick()
{
    const int i = CurrPicIndex;
    if (i + 1 < PicCount)
        MoveEntry(i, i + 1);
}

void TEmpPixForm::MoveEntry(int from, int to)
{
    Ui::TEmpPixForm& ui = *m_ui;
    // A description being typed is stored first, as leaving the entry stores it.
    if (IsDescDirty && CanEdit()) {
        if (!StoreDescription())
            return;
        IsDescDirty = false;
    }
    const bool written = WriteRecords([&] {
        // After the swap, only the two swapped entries differ from their position's dense order.
        // Moving index 1 (order 2) down to index 2 (order 3) parks them at -2 and -3, then gives
        // them 2 and 3.
        std::swap(entries_[size_t(from)], entries_[size_t(to)]);
        RenumberEntries(DenseOrders(PicCount));
    });
    if (!written)
        return;
    // The row texts are swapped only once the new orders are committed.
    const QString moved = ui.DescList->item(from)->text();
    ui.DescList->item(from)->setText(ui.DescList->item(to)->text());
    ui.DescList->item(to)->setText(moved);
    CurrPicIndex = toSmallInt(to);
    ui.DescEdit->setText(moved);
    IsDescDirty = false;
    ui.DescList->setCurrentRow(to);
    // This puts EmpPics on the moved record; a record that is gone is not reported here.
    LocateEntry(to);
    FocusControl(ui.DescList);
    UpdatePicButtons();
}

// ---------------------------------------------------------------------------------------------
// Records

bool TEmpPixForm::WriteRecords(
    const std::function<void()>& write, const std::function<void()>& undo)
{
    Table& pics = *dm_.EmpPics;
    TableDatabase& db = *pics.database();
    // The entries as read before: a write that is rolled back leaves them so.
    const std::vector<Entry> before = entries_;
    // Order matters: the pending edit is cancelled before the rollback, entries_ goes back to the
    // copy, and then undo reverses what was done outside the database.
    auto rollBack = [&] {
        CancelEditing(pics);
        db.rollback();
        entries_ = before;
        if (undo)
            undo();
    };
    db.startTransaction();
    try {
        write();
        db.commit();
        return true;
    } catch (const EDatabaseStorageError& e) {
        rollBack();
        ShowListAgain(QStringLiteral("The database file cannot be written; nothing was stored."),
            e.message());
        return false;
    } catch (const EDatabaseError& e) {
        rollBack();
        ListChanged(e.message());
        return false;
    } catch (...) {
        rollBack();
        pics.refresh();
        throw;
    }
}

void TEmpPixForm::ListChanged(const QString& reason)
{
    ShowListAgain(QStringLiteral("The pictures of this employee were changed meanwhile; nothing "
                                 "was stored."),
        reason);
}

void TEmpPixForm::ShowListAgain(const QString& what, const QString& reason)
{
    // Lines are separated with \r, as in the form's other messages.
    Ask(PromptKind::Warning, what + QStringLiteral("\rThe list is shown again.\r") + reason,
        { PromptButton::Ok });
    // A list that fails again while it is read back is left as it is then.
    if (reloading_)
        return;
    reloading_ = true;
    try {
        // EmpMast still stands on the employee, whatever index the main form sorts it by.
        ShowEmployee(0, CurrPicIndex + 1);
    } catch (...) {
        reloading_ = false;
        throw;
    }
    reloading_ = false;
}

void TEmpPixForm::FindEntry(int index)
{
    // A missing record becomes EDatabaseError, so WriteRecords rolls back and reads the list
    // again.
    if (!LocateEntry(index))
        throw EDatabaseError(QStringLiteral("The picture record is gone."));
}

TEmpPixForm::Entry TEmpPixForm::CurrentEntry() const
{
    const Table& pics = *dm_.EmpPics;
    // The record as read is taken together with its values, so a later edit can tell whether
    // another program changed it.
    return { pics.fieldByName(QStringLiteral("EpcId"))->asInteger(),
        pics.fieldByName(QStringLiteral("PictureOrder"))->asInteger(),
        pics.fieldByName(QStringLiteral("FileName"))->asString(), pics.recordAsRead() };
}

void TEmpPixForm::EditEntry(Entry& entry, const std::function<void(Table& pics)>& change)
{
    Table& pics = *dm_.EmpPics;
    // After the post, the entry takes the record as just written, so a second edit in the same
    // transaction (parking, then renumbering) compares against this write and not the first read.
    pics.edit(entry.asRead);
    change(pics);
    pics.post();
    entry = CurrentEntry();
}

bool TEmpPixForm::EntryChangedMeanwhile(int index)
{
    if (!LocateEntry(index))
        return false;
    Entry& entry = entries_[size_t(index)];
    const Entry now = CurrentEntry();
    const QString description = dm_.EmpPics->fieldByName(QStringLiteral("Description"))->asString();
    // The description is compared with the list row, the only place the form keeps it.
    if (now.order == entry.order && now.fileName == entry.fileName
        && description == m_ui->DescList->item(index)->text())
        return false;
    entry = now;
    m_ui->DescList->item(index)->setText(description);
    // The edit box is overwritten only while the user is not typing in it.
    if (index == CurrPicIndex && !IsDescDirty)
        m_ui->DescEdit->setText(description);
    ShowChangeStamp();
    return true;
}

TEmpPixForm::Entry TEmpPixForm::AppendRecord(std::int32_t order, const QString& description)
{
    Table& pics = *dm_.EmpPics;
    pics.append();
    // The new record has no file; a name is stored later through StoreFileName.
    pics.fieldByName(QStringLiteral("EmpID"))->setAsInteger(MasterEmpID);
    pics.fieldByName(QStringLiteral("PictureOrder"))->setAsInteger(order);
    pics.fieldByName(QStringLiteral("Description"))->setAsString(description);
    pics.fieldByName(QStringLiteral("FileName"))->setAsString(QString());
    pics.post();
    return CurrentEntry();
}

void TEmpPixForm::RenumberPicture(Entry& entry, std::int32_t to)
{
    Table& pics = *dm_.EmpPics;
    // The record is found by EpcId, not by index, because callers reorder entries_ before
    // renumbering.
    if (!pics.locate(QStringLiteral("EpcId"), { entry.epcId }))
        throw EDatabaseError(QStringLiteral("The picture record is gone."));
    EditEntry(entry,
        [&](Table& table) { table.fieldByName(QStringLiteral("PictureOrder"))->setAsInteger(to); });
}

// Without a gap, count 3 gives {1,2,3}; with gapAt 1 it gives {1,3,4}, leaving order 2 free.
std::vector<std::int32_t> TEmpPixForm::DenseOrders(int count, int gapAt)
{
    std::vector<std::int32_t> orders;
    for (int i = 0; i < count; ++i)
        orders.push_back(gapAt >= 0 && i >= gapAt ? i + 2 : i + 1);
    return orders;
}

void TEmpPixForm::RenumberEntries(const std::vector<std::int32_t>& orders)
{
    // (EmpID, PictureOrder) is unique: every record that moves parks first on minus its new
    // number, which no entry holds, and then takes the new number.
    std::vector<size_t> moving;
    for (size_t i = 0; i < entries_.size(); ++i) {
        // Entries already at their new number are not touched; a moving one parks at minus its new
        // order, and no entry holds a negative order.
        if (entries_[i].order == orders[i])
            continue;
        RenumberPicture(entries_[i], -orders[i]);
        moving.push_back(i);
    }
    for (size_t i : moving)
        RenumberPicture(entries_[i], orders[i]);
}

bool TEmpPixForm::StoreDescription()
{
    Ui::TEmpPixForm& ui = *m_ui;
    const QString text = ui.DescEdit->text();
    const int at = CurrPicIndex;
    // An index at or past PicCount is the empty row after the last entry, which has no record yet.
    const bool append = at >= PicCount;
    const bool written = WriteRecords([&] {
        if (append) {
            // Renumbering first makes the orders 1..PicCount, so PicCount + 1 is free for the new
            // record.
            RenumberEntries(DenseOrders(PicCount));
            entries_.push_back(AppendRecord(PicCount + 1, text));
        } else {
            FindEntry(at);
            EditEntry(entries_[size_t(at)], [&](Table& pics) {
                pics.fieldByName(QStringLiteral("Description"))->setAsString(text);
            });
        }
    });
    if (!written)
        return false;
    if (append) {
        PicCount = toSmallInt(PicCount + 1);
        ui.DescList->addItem(QString());
    }
    ui.DescList->item(at)->setText(text);
    return true;
}

bool TEmpPixForm::StoreFileName(const QString& name)
{
    const int at = CurrPicIndex;
    // Only the record changes; the picture file itself is written by SavePictureFile.
    return WriteRecords([&] {
        FindEntry(at);
        EditEntry(entries_[size_t(at)],
            [&](Table& pics) { pics.fieldByName(QStringLiteral("FileName"))->setAsString(name); });
    });
}

bool TEmpPixForm::NamedByRecord(const QString& name, std::int32_t exceptEpcId)
{
    // EmpPics keeps to the employee's records; walking it reads them as they stand.
    Table& pics = *dm_.EmpPics;
    // Refreshing first lets this read see records that other programs have stored.
    pics.refresh();
    for (pics.first(); !pics.eof(); pics.next()) {
        const QString named = pics.fieldByName(QStringLiteral("FileName"))->asString();
        // Empty names never match, so entries without a picture do not hold a file.
        if (pics.fieldByName(QStringLiteral("EpcId"))->asInteger() != exceptEpcId
            && !named.isEmpty() && SameTrimmed(named, name))
            return true;
    }
    return false;
}

void TEmpPixForm::DeleteUnnamedFile(const QString& name)
{
    // Only plain picture names are removed, so a stored name can never reach a file outside the
    // folder.
    if (!IsPlainPictureName(name))
        return;
    // Inside a write transaction no other program stores a name or writes its file meanwhile.
    // It follows a write that was stored: a failure here is reported as it is, never as a
    // write that stored nothing.
    TableDatabase& db = *dm_.EmpPics->database();
    // The check and the removal share one transaction, which is committed even when nothing is
    // removed; any failure rolls it back and propagates.
    db.startTransaction();
    try {
        if (!NamedByRecord(name, 0)) {
            const QString path = FindPictureFile(name);
            if (!path.isEmpty())
                FileSystem::current().remove(path);
        }
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
}

QString TEmpPixForm::FindPictureFile(const QString& name) const
{
    if (!IsPlainPictureName(name))
        return QString();
    // The file is found ignoring letter case, and the path uses its spelling on disk, which may
    // differ from the record's.
    const std::optional<QString> found = findNameIgnoringCase(PicDirectory, name);
    return found ? PicDirectory + *found : QString();
}
