#include "win/ErrorReport.h"

#include "base/Error.h"
#include "app/core/AppTexts.h"
#include "win/MessageBox.h"

namespace havenlicht::win {

void ReportException(const std::exception& error) {
  ShowMessage(ErrorReportText(error.what()), kApplicationTitle, MessageIcon::Error);
}

}  // namespace havenlicht::win
