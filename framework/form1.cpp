#include "framework/form1.h"

namespace vx {

TForm1::TForm1(QWidget* parent) : TfBaseFormDBM(parent)
{
    setWindowTitle(QStringLiteral("Form1"));
}

void TForm1::MasterShow()
{
    FormShow(); // the list colour of the theme
    TfBaseFormDBM::MasterShow();
}

} // namespace vx
