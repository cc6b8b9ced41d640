// The settings window on large lists: the rights answer for "verify" with 1,000,000 rows loaded and
// the last 100,000 selected against one plain pass over the same rows (every row's key read as a selection
// holds it), and loading a 100,000-row Get_YHCKJX_List answer into the window (XML to the grid's
// first paint) against the bare XML parse. Prints one ratio line per benchmark.
#include "base/Variants.h"
#include "dataset/ADODataSet.h"
#include "dataset/DataSource.h"
#include "ehlib/DBGridEh.h"
#include "qvYhckjx/qvYhckjx.h"
#include "recordset/Recordset.h"
#include "recordset/SettingsRows.h"
#include "rowsetxml/RowsetXml.h"
#include "services/HostServices.h"
#include "support/BenchRatios.h"
#include "vcl/Application.h"
#include "yhckjx/qvYhckjxList.h"
#include "yhckjx/qvYhckjxSet.h"

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A host that answers the list from a prepared text and grants everything.
class BenchHost : public IHostServices {
public:
    QString listXml;
    int RunBussinessMethod(const QString& name, const QString&, QVariant& result, QString&) override {
        // A method name that matches neither branch leaves result untouched and still returns 0.
        if (name == u"Get_YHCKJX_List")
            result = listXml;
        else if (name == u"Get_Account_SysParam")
            result =
                QStringLiteral("<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' "
                               "xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882' "
                               "xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'>"
                               "<s:Schema id='RowsetSchema'><s:ElementType name='row'><s:AttributeType "
                               "name='VALUE' rs:number='1'/><s:extends type='rs:rowbase'/></s:ElementType>"
                               "</s:Schema><rs:data><z:row VALUE='2'/></rs:data></xml>");
        return 0;
    }
    int MessageBox(const QString&, const QString&, int) override { return 1; }
    int FormGrant(qintptr) override { return 7; }
    int BookGrant(int) override { return 7; }
    int CurrentUserID() override { return 1; }
    QList<DictionaryEntry> Dictionary(const QString&) override { return {}; }
    QDateTime DatabaseDate() override { return QDateTime(QDate(2024, 1, 15), QTime(9, 0)); }
    bool SelectFund(QString&, const QString&, int, const QString&, int, int, bool) override { return false; }
    QString ExecutablePath() override { return {}; }
    QString LibraryFolder() override { return {}; }
};

// Points at the host in main's stack frame and owns nothing. It is a global because the benchmark
// functions receive only their state. main sets it before the first OpenWindow, which writes
// through it.
BenchHost* g_host;
// Created by the first OpenWindow and reused for the second list. main destroys it explicitly,
// because a global would otherwise outlive the QApplication that its widgets need.
std::unique_ptr<TFrmYhckjxSet> g_window;

// Puts a list of the given length into the host's answer and makes the window load it. The first
// call also creates and shows the window; a later call only swaps the list, so anything that
// depends on the earlier rows must have run by then.
TFramYhckjxList* OpenWindow(std::int64_t rows) {
    g_host->listXml = QString::fromUtf8(data::RowsetXml::write(*settingsrows::build(rows)));
    if (!g_window) {
        g_window.reset(static_cast<TFrmYhckjxSet*>(Show_YHCKJX(QString(), 0, nullptr)));
        g_window->resize(1000, 600);
        g_window->show();
        (void)QTest::qWaitForWindowExposed(g_window.get());
    }
    auto* list = static_cast<TFramYhckjxList*>(g_window->SelectedFrame());
    // A reused window still holds the previous list, so the new answer is asked for explicitly.
    list->RefreshData();
    return list;
}

void PlainPass(benchmark::State& state) {
    const data::Recordset& rows =
        *static_cast<TFramYhckjxList*>(g_window->SelectedFrame())->ADODataSet1->Recordset();
    // The field positions are looked up once, outside the timed loop, so the baseline pays for
    // reading cells and not for finding columns by name.
    const int bh = rows.fieldIndex(u"L_BH");
    const int ztbh = rows.fieldIndex(u"L_ZTBH");
    // One iteration is a whole pass over the record set, which makes its time comparable with one
    // MultiSelectAction call.
    for (auto _ : state)
        for (qint64 p = 0; p < rows.RecordCount(); ++p) {
            const data::Bookmark row = rows.rowAt(p);
            QVariant id = VarArrayOf({rows.valueAt(row, bh), rows.valueAt(row, ztbh)});
            benchmark::DoNotOptimize(id);
        }
}

void VerifyAnswer(benchmark::State& state) {
    auto* list = static_cast<TFramYhckjxList*>(g_window->SelectedFrame());
    QVariant answer;
    for (auto _ : state) {
        // The selection is made before the benchmarks run, so only the answer itself is timed.
        list->MultiSelectAction(list, answer, QStringLiteral("verify"));
        benchmark::DoNotOptimize(answer);
    }
    // Rows 900,001 to 1,000,000, both included, make 100,000. With another count the ratio would
    // describe a different task, so the run is marked as failed.
    if (list->SelectedNodes()->Count() != 100'000)
        state.SkipWithError("the selection is not 100,000 rows");
}

void LoadIntoWindow(benchmark::State& state) {
    auto* list = static_cast<TFramYhckjxList*>(g_window->SelectedFrame());
    for (auto _ : state) {
        list->RefreshData();
        // grab() renders the viewport into the pixmap before it returns, so the paint falls inside
        // the timed loop without waiting for the event loop.
        QPixmap picture = list->DBGridEh1->viewport()->grab();
        benchmark::DoNotOptimize(picture);
    }
    // Guards against timing a refresh that loaded nothing, or that left another list in place.
    if (list->ADODataSet1->RecordCount() != 100'000)
        state.SkipWithError("the list did not load");
}

void ParseAlone(benchmark::State& state) {
    // The conversion to UTF-8 stays outside the timed loop, so the baseline holds the parse and
    // the release of its result.
    const QByteArray xml = g_host->listXml.toUtf8();
    for (auto _ : state) {
        auto parsed = data::RowsetXml::read(xml);
        benchmark::DoNotOptimize(parsed);
    }
}

// Selects the last 100,000 of the million rows as an operator does: a click on the first of them,
// Shift and a click on the last. The last rows, so that finding them reads every row.
void SelectLast100k(TFramYhckjxList* list) {
    TDBGridEh* grid = list->DBGridEh1;
    TColumnEh* name = list->GetColumn(QStringLiteral("VC_YH"), false);
    // Makes the record current and scrolls to it before asking for its cell rectangle, since the
    // click has to land inside the visible viewport. Record numbers start at 1 and grid rows at 0:
    // record 900,001 is row 900,000.
    const auto click = [&](int recNo, Qt::KeyboardModifiers modifiers) {
        list->ADODataSet1->SetRecNo(recNo);
        grid->ScrollToCurrent();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers,
                          grid->CellRect(name, recNo - 1).center());
    };
    click(900'001, {});
    // Must follow the plain click, which sets the row that the Shift range extends from.
    click(1'000'000, Qt::ShiftModifier);
}

} // namespace

int main(int argc, char** argv) {
    // Qt reads this variable while the QApplication is constructed, so it has to be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    TApplication application;
    BenchHost host;
    g_host = &host;
    IHostServices* previous = InstallHostServices(&host);

    // The rows and the selection must be ready before the first run: VerifyAnswer and PlainPass
    // both use what the window holds at that moment.
    SelectLast100k(OpenWindow(1'000'000));
    auto* verify = benchmark::RegisterBenchmark("verify_answer_1m_100k", VerifyAnswer);
    auto* plain = benchmark::RegisterBenchmark("plain_pass_1m", PlainPass);
    for (auto* b : {verify, plain})
        b->Unit(benchmark::kMillisecond)->Repetitions(3);
    bench::RatioReporter first = bench::runBenchmarks(argc, argv);
    // Without this the second run would repeat the first pair, now against the shorter list and
    // without its selection.
    benchmark::ClearRegisteredBenchmarks();

    // Replaces the million rows, so it comes after the first run has finished. It also leaves the
    // 100,000-row text in the host, which ParseAlone reads.
    OpenWindow(100'000);
    for (auto* b : {benchmark::RegisterBenchmark("load_window_100k", LoadIntoWindow),
                    benchmark::RegisterBenchmark("parse_xml_100k", ParseAlone)})
        b->Unit(benchmark::kMillisecond)->Repetitions(3);
    bench::RatioReporter second = bench::runBenchmarks(argc, argv);
    // The window goes while the application and the host still exist, and only then is the
    // previous host put back.
    g_window.reset();
    InstallHostServices(previous);
    bench::printRatio(first, "verify_answer_1m_100k", "verify_answer_1m_100k", "plain_pass_1m", "3");
    bench::printRatio(second, "load_window_100k", "load_window_100k", "parse_xml_100k", "2");
    return 0;
}
