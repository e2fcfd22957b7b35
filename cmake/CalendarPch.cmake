# Precompiled headers: the Qt and standard headers most files include are parsed once per kind of
# target instead of once per file. Targets that compile with the same flags share one header:
# the first target of a kind builds it and the others reuse it (GCC refuses a header built with
# other macros; -Winvalid-pch makes that a warning, and an error under -Werror).
option(CALENDAR_PCH "Precompile the Qt headers most files include" ON)

set(CALENDAR_PCH_CORE
  <algorithm> <functional> <memory> <optional> <vector>
  <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDebug> <QDir> <QElapsedTimer> <QFile>
  <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QJsonValue> <QList> <QLocale>
  <QLoggingCategory> <QObject> <QPointer> <QRegularExpression> <QSet> <QString> <QStringList>
  <QTime> <QTimeZone> <QTimer> <QUrl> <QUrlQuery> <QUuid> <QVariant>)
set(CALENDAR_PCH_SQL ${CALENDAR_PCH_CORE}
  <QSqlDatabase> <QSqlError> <QSqlQuery>)
set(CALENDAR_PCH_FULL ${CALENDAR_PCH_SQL}
  <QNetworkAccessManager> <QNetworkReply> <QNetworkRequest>
  <QAction> <QApplication> <QCheckBox> <QColor> <QComboBox> <QDialog> <QDialogButtonBox>
  <QFont> <QFontMetrics> <QFormLayout> <QGridLayout> <QHBoxLayout> <QIcon> <QKeyEvent> <QLabel>
  <QLineEdit> <QListWidget> <QMenu> <QMessageBox> <QPainter> <QPalette> <QPushButton>
  <QScrollArea> <QScrollBar> <QSpinBox> <QStyle> <QToolButton> <QVBoxLayout> <QWidget>)
set(CALENDAR_PCH_TEST ${CALENDAR_PCH_FULL}
  <QSignalSpy> <QTemporaryDir> <QTest>)

# calendar_use_pch(<target> <kind> [OWN]): kind is one of CORE, SQL, FULL or TEST; STATIC or
# EXECUTABLE is taken from the target, since position-independent code differs between the two.
# OWN builds a header for this target alone, for one whose extra flags (a package's -pthread, say)
# make the shared one unusable.
function(calendar_use_pch target kind)
  if(NOT CALENDAR_PCH)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  set(slot "CALENDAR_PCH_DONOR_${kind}_${type}")
  get_property(donor GLOBAL PROPERTY ${slot})
  if("OWN" IN_LIST ARGN)
    target_precompile_headers(${target} PRIVATE ${CALENDAR_PCH_${kind}})
  elseif(donor)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  else()
    target_precompile_headers(${target} PRIVATE ${CALENDAR_PCH_${kind}})
    set_property(GLOBAL PROPERTY ${slot} ${target})
  endif()
endfunction()

