#pragma once
#include "core/dataset/dataset.h"
#include "stock/serinogiris.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vx {

class Database;
class DataGrid;

// The serial numbers of count lines (SAYIM_SNO), kept in the count form's buffer while the
// count is open. A buffer row with a blank SERINO marks a line whose list was emptied in the
// dialog: the next save deletes the line's stored rows.

// The buffer's columns: those of SAYIM_SNO from the dictionary.
void topluserino2TamponYap(DataSet& tampon, Database& db);
// A serial number of the line `refno` at the end of the buffer.
void topluserino2TamponaEkle(DataSet& tampon, double refno, const QString& serino, const QString& aciklama);

void topluserino2Oku(DataSet& tmpTopSerino, DataSet& lines, bool tumSatirlar);
// false: a message was shown and nothing was written; the count's save stops.
bool topluserino2Kaydet(DataSet& tmpTopSerino, DataSet& lines, bool tumSatirlar);
void topluserino2Sil(DataSet& tmpTopSerino, DataSet& lines, bool tumSatirlar);
// The dialog of the current line when its REFNO and DEPOSAY are above 0.
void topluserino2Ac(DataSet& tmpTopSerino, DataSet& lines);

// "Toplu Seri Numara Girişi" of a count line: edits a copy of the line's serial numbers, as
// many as its counted quantity rounded to a whole number.
class Tftopluserino2 : public TfSeriNoGiris {
    Q_OBJECT
public:
    Tftopluserino2(DataSet& tampon, DataSet& lines, QWidget* parent = nullptr);
    ~Tftopluserino2() override;

    void TamamClick() override;

private:
    DataSet& m_tampon;
    double m_refno;
};

// The dialog while it is shown.
extern Tftopluserino2* ftopluserino2;

} // namespace vx
