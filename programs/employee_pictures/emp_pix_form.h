#pragma once
// "Employee Pictures": the numbered pictures of one employee. Each list entry is one record of
// EmployeePictures and, when it has a picture, one file in the employee's folder. The form
// keeps the entries' PictureOrder 1..n, opens pictures from elsewhere, crops, rotates, inverts
// and zooms them, saves them into the employee's folder as BMP or JPG, shows their sizes on
// screen, on the card and on the printer, and hands the saved picture to the card designer.
//
// Every entry remembers the id (EpcId) of its record and the record as it was read, and every
// write finds its records by that id inside one transaction and writes them only while they are
// as read: when another program changed or deleted a record or took a number meanwhile, nothing
// is written, the user is told, and the list is read again. Whether a file is another entry's or
// may be deleted is asked of the employee's records as they stand, inside a transaction, and a
// picture file is written only inside the transaction that stores its name.
#include "platform/core/checked_int.h"
#include "platform/forms/form_base.h"
#include "platform/table/table.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TEmpViewForm;
class TPellidor_Dm;
class QWidget;

namespace Ui {
class TEmpPixForm;
}

class TEmpPixForm : public FormBase {
    Q_OBJECT
public:
    TEmpPixForm(TPellidor_Dm& dm, TEmpViewForm& viewForm, QWidget* parent = nullptr);
    ~TEmpPixForm() override;

    Ui::TEmpPixForm* ui() const { return m_ui.get(); }

    bool DoOnce = false;
    QString EmpPixFullFileName;
    SmallInt CurrPicIndex = 0;
    SmallInt OldPicIndex = -1;
    SmallInt PicCount = 0;
    bool IsOpenFirstTime = false;
    bool IsDescDirty = false;
    bool IsPicLoaded = false;
    bool IsPicSaved = false;
    bool IsPicModified = false;
    bool IsCropped = false;
    std::int32_t MultiImgHeight = 300;
    std::int32_t MultiImgWidth = 265;
    QString PicDirectory;
    QString PicFileName;
    // Pictures/Temp/Temp.bmp. Two workstations would overwrite each other's copy there, so the
    // undo copy is kept in this process instead and the file is never written.
    QString TempFileName;
    QString NoNameFileName;
    QString CompanyLogoDir;
    QString PicFullFileName;
    QString Pix_EmpIdText;
    QString Pix_FirstNameText;
    QString Pix_LastNameText;
    QString Pix_MiddleInitialText;
    bool IsUpdateMulti = false;
    std::int32_t EmpShapeHeight = 0;
    std::int32_t EmpShapeWidth = 0;
    std::int32_t MasterEmpID = 0;

    // Shows the pictures of the employee EmpMast stands on, from the first entry. It leaves the
    // focus where it is.
    void DisplayCurrentEmpPics();
    // The first activation's set-up; the host calls it once when it embeds the form.
    void FormActivate();
    static QString ToStrZoom(std::int32_t Value, bool Zoom);

    // The view takes the proportions of a card picture box h high and w wide.
    void FitViewToShape(std::int32_t h, std::int32_t w);
    // The size grid's rows; true when a printer could be chosen for the last two.
    bool ShowSizes();
    bool ShowPrintSizes();
    void ClearSizeGrid();
    void PrintIdCard();

private:
    struct Entry {
        std::int32_t epcId = 0;
        std::int32_t order = 0; // PictureOrder on file
        QString fileName; // FileName on file
        TableRecordAsRead asRead; // the record as this form read it
    };

    void BindHandlers();
    void FormCloseHandler();
    void SetUpOnce();
    void WriteSaveAsJpg();
    bool HasRight() const;
    // The user may change pictures, an employee is shown and the employee's folder is there.
    bool CanEdit() const;
    void ApplyEditRights();

    void ShowEmployee(std::int32_t EmpID, std::int32_t Order);
    void LoadPicture();
    void SelectPicture();
    void UpdatePicButtons();
    void ShowChangeStamp();
    void ShowPicFileName();
    void SetCropped(bool cropped);
    void ShowSizeRow(int row, std::int32_t width, std::int32_t height);
    void FitPicture();
    void ClearPicture();

    void DescListClick();
    void DescEditChange();
    void SaveBtnClick();
    void UndoBtnClick();
    void AddBtnClick();
    void DeleteBtnClick();
    void UpBtnClick();
    void DownBtnClick();
    void MoveEntry(int from, int to);
    void CancelPicBtnClick();
    void DelPicBtnClick();
    void CropBtnClick();
    void btnZpzClick();
    void btnFitClick();
    void PMultiImageViewChange();
    void PMultiImageMouseUp();
    void PrintersComboChange();

    void OpenPicture();
    // False when the user cancelled the dialog: nothing was saved or recorded.
    bool SavePicture();
    // Writes the picture into the file, inside the transaction that stores the entry's name.
    void SavePictureFile(const QString& path);
    // The name typed in the save dialog is refused (with a message): false when it is.
    bool CheckSaveName(const QString& typed, const QString& fileName);
    void DeletePictureFile();
    bool CheckPicLoaded();
    bool SaveUndoCopy();
    void UndoPicture();
    void ShowModifyMessage();
    // The stored picture of the entry could not be read: what the user is told, the details (the
    // reason, what the user can do) on the lines after it.
    QString StoredUnreadableText(const QString& details) const;

    // Records: each write runs in one transaction; a record that is gone or changed, a number
    // that is taken or a database file that cannot be written (a full disk) rolls it back, runs
    // `undo` (what the write did beside the database), says so and reads the list again. False
    // when it was rolled back.
    bool WriteRecords(
        const std::function<void()>& write, const std::function<void()>& undo = nullptr);
    void ListChanged(const QString& reason);
    // Says what happened and why, then reads the list again from the database.
    void ShowListAgain(const QString& what, const QString& reason);
    // Puts EmpPics on the record of the entry; false when it is gone.
    bool LocateEntry(int index);
    // LocateEntry inside a write: a record that is gone raises EDatabaseError.
    void FindEntry(int index);
    // The entry of the record EmpPics stands on, as read now.
    Entry CurrentEntry() const;
    // Writes the entry's record, which EmpPics stands on, from the values read with the entry:
    // `change` sets the fields; a record changed since raises EDatabaseError.
    void EditEntry(Entry& entry, const std::function<void(Table& pics)>& change);
    // Reads the entry's record again; true when its order, file or description differ from the
    // entry's, which then takes the record as it stands (and its list text). False when it is gone.
    bool EntryChangedMeanwhile(int index);
    // Appends a record of the employee with that order and description and no file.
    Entry AppendRecord(std::int32_t order, const QString& description);
    void RenumberPicture(Entry& entry, std::int32_t to);
    // Gives the entries the orders first, first + 1, ... in list order, through free numbers.
    void RenumberEntries(const std::vector<std::int32_t>& orders);
    static std::vector<std::int32_t> DenseOrders(int count, int gapAt = -1);
    // Stores the description being edited into the entry (a new record on the empty entry).
    bool StoreDescription();
    bool StoreFileName(const QString& name);
    // Deletes the file a record named, unless the name is no plain name or a record of the
    // employee names it (letter case ignored), as the records stand inside a transaction.
    void DeleteUnnamedFile(const QString& name);
    // A record of the employee other than `exceptEpcId` names the file, as the records stand.
    bool NamedByRecord(const QString& name, std::int32_t exceptEpcId);
    QString FindPictureFile(const QString& name) const;

    void FocusControl(QWidget* control);

    std::unique_ptr<Ui::TEmpPixForm> m_ui;
    TPellidor_Dm& dm_;
    TEmpViewForm& viewForm_;
    std::vector<Entry> entries_;
    // The picture as opened, or as it was before the last crop: the undo copy of this process.
    QImage undoCopy_;
    int focusHolds_ = 0;
    bool folderReady_ = true;
    // EmpMast stands on an employee: without one nothing can be edited or written.
    bool employeeShown_ = false;
    // The entry's file is there but could not be read: it can be replaced or deleted.
    bool storedUnreadable_ = false;
    bool reloading_ = false;
    // After a failed printer choice, refreshing the grid leaves the printer rows until the user
    // chooses a printer or prints, so its message shows once.
    bool printerFailed_ = false;
};

extern TEmpPixForm* EmpPixForm;
