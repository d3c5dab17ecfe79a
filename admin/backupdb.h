#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/backupjobs.h"
#include "framework/form1.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>

class QAction;

namespace vx {

// "Yedekleme İşleri": the backup jobs, a card each. A saved row runs once at once; "İşi
// Başlat" (F7) runs the shown one on demand.
class TfBackupJob : public TForm1 {
    Q_OBJECT
public:
    explicit TfBackupJob(QWidget* parent = nullptr);
    TableDataSet backupjob;
    QString VeritabaniAdi; // the firm database's name, the default job name
    QAction* mIsiBaslat = nullptr;

    void MasterShow() override;
    // Saves through the card; a row saved runs once.
    void btnpostClick() override;
    // "İşi Başlat" (F7).
    void IsiBaslat();
    // The row on the entry page as a job.
    BackupJob job() const;

protected:
    void dSetNewRecord() override;
    void dSetBeforePost() override;
};

TfBackupJob* backupdbAc();

} // namespace vx
