#pragma once
#include "core/seam.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vx {

// The calls of a portable data terminal. Buffers are zero-terminated texts of the size the
// caller gives; a result of 0 is a failure where the caller reads it.
class PdlTerminal {
public:
    virtual ~PdlTerminal() = default;
    // Prepares the port; a failure raises.
    virtual int PDX_Remot_Set_Comm(const QString& Port, int Baud, int DataBits, int StopBits, int Flag) = 0;
    virtual int PDX_Remot_Online() = 0;
    // "RX": the status text into the buffer.
    virtual int PDX_Get_Data(const QString& Komut, QByteArray& Buffer) = 0;
    virtual int PDX_Upload(const QString& DosyaNo) = 0;
    // The next field of the file being sent into the buffer; 0 when none came.
    virtual int PDX_Get_Field(QByteArray& Buffer) = 0;
    virtual int PDX_Upload_Finish() = 0;
    virtual int PDX_Upload_Deletedata(const QString& DosyaNo) = 0;
    virtual int PDX_Remot_Offline() = 0;
};

// The terminal the commands talk to: the serial-port driver unless another is installed.
Seam<std::unique_ptr<PdlTerminal>()>& pdlTerminalSeam();

// Told of each field read (done of total); false stops the reading as cancelled.
using PdlIlerleme = std::function<bool(int done, int total)>;
// The progress of the field loop: a modal window with a cancel button while the loop runs,
// so that no command of the form can start meanwhile. The program installs it.
Seam<PdlIlerleme(int total)>& pdlIlerlemeSeam();

// The record and field counts of file n in the status text: 5 characters from position
// 17n+9 and 2 from 17n+15 (from 1). False with the offending part when one is no whole number.
bool pdlDosyaSayilari(const QString& Durum, int DosyaNo, int& KayitSayisi, int& AlanSayisi, QString* Hatali = nullptr);

// The field loop: records of `AlanSayisi` fields joined with `Ayrac`, at most `KayitSayisi`.
// A field call returning 0 ends the loop with the records completed so far. False when the
// progress was cancelled.
bool PdlAlanlariOku(PdlTerminal& Terminal, QStringList& Satirlar, int AlanSayisi, int KayitSayisi,
                    const QString& Ayrac, const PdlIlerleme& Ilerleme = {});
// File 1 of the terminal into the list, one line per record; false after its message.
bool PdlVeriAl(QStringList& Satirlar);
// Erases file 1 of the terminal after the question.
void PdlVeriSil();

// One declared field of a record: its name, its kind ('$' text of Boy characters, '&' a
// decimal number, '%' a whole number).
struct PdlAlan {
    QString Ad;
    QChar Tur;
    int Boy = 0;
};
// The field notation "NAME:$30,NAME:&,NAME:%". False with the offending item when one is
// not of that form.
bool pdlAlanTanimiOku(const QString& Tanim, QList<PdlAlan>& Alanlar, QString* Hatali = nullptr);

// The count form's own field definition, used when PDL_CSVFLDSAYIM is empty.
QString pdlSayimAlanTanimi();

// The records of a text: lines without a header, fields separated by `Ayrac`; each record
// the values of the declared fields by upper-case name (texts cut to their width, numbers
// as read). Blank lines are skipped.
QList<QHash<QString, QString>> pdlKayitlari(const QString& Metin, const QList<PdlAlan>& Alanlar, const QString& Ayrac);

} // namespace vx
