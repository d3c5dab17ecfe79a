#pragma once
#include <QString>
#include <QStringList>

namespace vx {

class DataSet;
struct PrintOwner;

// Writes one record (or a document with one line per detail record) as a text file from
// its stored layout ("Txt Dökümü"): design code and number (empty: the default design),
// detail, master, account dataset with its key field and the account code to stand on,
// the file name (without folder; made safe), the owner form with its named datasets, one
// line per detail record, and the closing message. The file goes into TEKTXTPATH (else
// DOCPATH), in Windows-1254 with CR LF line ends; nothing is written when a value fails.
void TxtDokumAl(const QString& RKodu, const QString& RapNo, DataSet* DetayData, DataSet* MasterData, DataSet* CariData,
                const QString& KeyField, const QString& CariKod, const QString& DosyaAdi, const PrintOwner* Owner,
                bool SatirBazli, bool MesajGoster);

// The lines of a text output as they are built: only what is written is kept, a line
// reaching at most kColumns characters.
class TxtLines {
public:
    static constexpr int kColumns = 100000;

    TxtLines(int count, bool positional, const QString& separator)
        : m_lines(count), m_positional(positional), m_separator(separator)
    {
    }
    int count() const { return int(m_lines.size()); }
    // Writes the text at the line (0-based) and column (1-based); false when the write lies
    // outside the lines (nothing is written then).
    bool write(int line, int column, const QString& text);
    bool blank(int line) const;
    // The lines without their trailing blanks.
    QStringList lines() const;

private:
    QStringList m_lines;
    bool m_positional;
    QString m_separator;
};

} // namespace vx
