#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QPrinter;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace base {
class Error;
}

namespace report {

class ReportDocument;
class ReportPageView;

// The report viewer control: the pages with zoom and page navigation, the group tree beside
// them, printing through the print dialog and saving as PDF.
class CRViewer : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool DisplayGroupTree READ DisplayGroupTree WRITE setDisplayGroupTree)
    Q_PROPERTY(bool EnableGroupTree READ EnableGroupTree WRITE setEnableGroupTree)

public:
    // Asks for the printer; false when the user cancels. Tests put their own in place.
    using PrintDialog = std::function<bool(QPrinter &printer)>;
    // Asks where to save the PDF, given a suggested file name; empty when the user cancels.
    using SaveDialog = std::function<QString(const QString &suggestedName)>;
    // Where a failure of the control's own buttons goes: the program's error report.
    using ErrorReport = std::function<void(const base::Error &error)>;

    // Zoom(1) fits the page to the width, Zoom(2) shows the whole page, other values are percent.
    static constexpr int ZoomPageWidth = 1;
    static constexpr int ZoomWholePage = 2;

    explicit CRViewer(QWidget *parent = nullptr);
    ~CRViewer() override;

    const std::shared_ptr<ReportDocument> &ReportSource() const { return m_report; }
    void setReportSource(std::shared_ptr<ReportDocument> report);

    void Zoom(int zoom);

    bool DisplayGroupTree() const { return m_displayGroupTree; }
    void setDisplayGroupTree(bool display);
    // Whether the user may show and hide the group tree.
    bool EnableGroupTree() const { return m_enableGroupTree; }
    void setEnableGroupTree(bool enable);

    // Fills the report and shows its first page as soon as it is worked out; the rest are
    // worked out between events, and the page count, the group tree and what needs every row
    // come when they are. Throws base::Error naming the template when it fails, and then shows
    // nothing (also when there is no report source).
    void ViewReport();
    // Whether the pages are still being worked out.
    bool isLayingOut() const;
    // Shows the report, then the print dialog; prints when it is accepted. True when printed.
    bool PrintReport();
    // Asks for a file and writes the report there as PDF. True when saved.
    bool SavePdf();

    void setPrintDialog(PrintDialog dialog) { m_printDialog = std::move(dialog); }
    // The print dialog of every viewer made from now on, in place of the system's (empty puts
    // the system's back): how tests reach the viewers the program makes for itself.
    static void setDefaultPrintDialog(PrintDialog dialog);
    void setSaveDialog(SaveDialog dialog) { m_saveDialog = std::move(dialog); }
    void setErrorReport(ErrorReport report) { m_errorReport = std::move(report); }

    int currentPage() const;
    int pageCount() const;
    void showPage(int page);

    ReportPageView *pageView() const { return m_view; }
    QTreeWidget *groupTree() const { return m_tree; }
    QLabel *pageLabel() const { return m_pageLabel; }
    QComboBox *zoomBox() const { return m_zoomBox; }

private:
    static PrintDialog &defaultPrintDialog();
    void guarded(const std::function<void()> &action);
    void layOutMore();
    void laidOut();
    // Print and save wait for the last page.
    void finishLayout();
    void buildGroupTree();
    void jumpTo(QTreeWidgetItem *item);
    void updateControls();
    void updateTreeVisibility();
    void zoomChosen(int index);

    std::shared_ptr<ReportDocument> m_report;
    bool m_displayGroupTree = true;
    bool m_enableGroupTree = true;
    bool m_shown = false;
    int m_version = 0; // the report's, when shown
    QTimer *m_layoutTimer = nullptr;

    QTreeWidget *m_tree = nullptr;
    ReportPageView *m_view = nullptr;
    QAction *m_first = nullptr;
    QAction *m_previous = nullptr;
    QAction *m_next = nullptr;
    QAction *m_last = nullptr;
    QAction *m_print = nullptr;
    QAction *m_save = nullptr;
    QAction *m_treeToggle = nullptr;
    QLabel *m_pageLabel = nullptr;
    QComboBox *m_zoomBox = nullptr;

    PrintDialog m_printDialog;
    SaveDialog m_saveDialog;
    ErrorReport m_errorReport;
};

} // namespace report
