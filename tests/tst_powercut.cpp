// SPDX-License-Identifier: MIT
// A run killed at a random moment, hundreds of times: every playlist is always its whole old file or its
// whole new one, and the next run cleans up after the one that was cut off.
#include "PlaFormat.h"
#include "PlayerFile.h"
#include "PlaylistBatch.h"
#include "ScriptedHost.h"

#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

constexpr int folders = 40;
constexpr int kills = 200;

QString folderName(int i)
{
    return u"Album "_qs + QString::number(i);
}

} // namespace

// Two reference states drive the checks: initTestCase() fills m_old with bytes it makes up and
// m_new with what one full --overwrite run writes. Each row of killedAtRandom() then puts the old
// state back, starts a run, kills it and sorts the 40 playlists by comparing them byte for byte
// with both maps. The --delete-old row is held to the same m_new, so both flags must produce
// identical playlists.
class TestPowerCut : public QObject
{
    Q_OBJECT

    // A memory file system where there is one, so that the run is short and kills land all over it.
    CaseFolders m_cases{u"/dev/shm"_qs};
    QString m_drive;
    // Keyed by full path. It has one entry more than m_new: the playlist "Gone", which has no
    // music folder and so no new version.
    QHash<QString, QByteArray> m_old;
    QHash<QString, QByteArray> m_new;

    QString playlists() const { return m_drive + u"/playlists"_qs; }
    QString pla(const QString &name) const { return playlists() + u'/' + name + u".pla"_qs; }

    // The caller gets a process that may still be starting. It is a child of the test object, so
    // one that is not deleted lives until the test object goes; the kill loop deletes its own. The
    // changed XDG_CONFIG_HOME keeps the user's own settings out of the run.
    QProcess *start(const QStringList &flags)
    {
        auto *process = new QProcess(this);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_CONFIG_HOME"_qs, m_cases.root());
        process->setProcessEnvironment(environment);
        process->start(QStringLiteral(TRACKWRIGHT_CLI),
                       QStringList{u"--main"_qs, m_drive, u"-q"_qs, u"--ext"_qs, u"mp3"_qs} + flags);
        // Closing its standard input gives the program end-of-file instead of a wait if it ever
        // reads from there.
        process->closeWriteChannel();
        return process;
    }

    // Writes only the paths in m_old, which brings back "Gone" after a deletion. Temporaries of a
    // killed run are not touched, so the next run starts among them.
    void restoreOld()
    {
        for (auto it = m_old.cbegin(); it != m_old.cend(); ++it)
            TestTree::write(it.key(), it.value());
    }

    QStringList temporaries() const
    {
        QStringList found;
        // Without QDir::Hidden a leftover whose name starts with a dot would not be listed, and
        // the check for leftovers would pass wrongly.
        const QStringList names = QDir(playlists()).entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : names) {
            if (PlaylistBatch::isTemporaryName(name))
                found.append(name);
        }
        return found;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_cases.isValid());
        m_drive = m_cases.root() + u"/player"_qs;
        QStringList tree;
        for (int i = 0; i < folders; ++i) {
            // The tracks go round three disk folders: t % 3 puts 9 of the 25 in Disk 0 and 8 each
            // in Disk 1 and Disk 2.
            for (int t = 0; t < 25; ++t)
                tree.append(u"MUSIC/"_qs + folderName(i) + u"/Disk "_qs + QString::number(t % 3) +
                            u"/Track "_qs + QString::number(t) + u".mp3"_qs);
        }
        TestTree::make(m_drive, tree);
        for (int i = 0; i < folders; ++i) {
            PlayerFile old(pla(folderName(i)));
            old.setBytes(
                PlaFormat::encode({u"HARP, MUSIC\\an old track "_qs + QString::number(i) + u".mp3"_qs}));
            m_old.insert(old.path(), old.bytes());
        }
        // A playlist of a folder that is gone: only deleting may remove it.
        PlayerFile gone(pla(u"Gone"_qs));
        gone.setBytes(PlaFormat::encode({}));
        m_old.insert(gone.path(), gone.bytes());

        restoreOld();
        QProcess *full = start({u"--overwrite"_qs});
        QVERIFY(full->waitForFinished(60000));
        QCOMPARE(full->exitCode(), 0);
        for (int i = 0; i < folders; ++i) {
            const QString path = pla(folderName(i));
            m_new.insert(path, TestTree::read(path));
            // If old and new were equal, the kill loop would count a replaced playlist as an old
            // one. The size check below keeps a nearly empty playlist from becoming the reference.
            QVERIFY(m_new.value(path) != m_old.value(path));
            QVERIFY(m_new.value(path).size() > 1000);
        }
    }

    void killedAtRandom_data()
    {
        QTest::addColumn<QStringList>("flags");
        QTest::newRow("over-write") << QStringList{u"--overwrite"_qs};
        QTest::newRow("delete old") << QStringList{u"--delete-old"_qs};
    }

    void killedAtRandom()
    {
        QFETCH(QStringList, flags);
        const bool deleting = flags.contains(u"--delete-old"_qs);

        // How long a whole run takes here, so that the kills spread over all of it.
        restoreOld();
        QElapsedTimer timer;
        timer.start();
        QProcess *probe = start(flags);
        QVERIFY(probe->waitForFinished(60000));
        // Nanoseconds become microseconds, with a floor of 1000 so that the random bound below
        // stays positive.
        const qint64 runMicroseconds = std::max<qint64>(timer.nsecsElapsed() / 1000, 1000);
        delete probe;

        int allOld = 0;
        int allNew = 0;
        for (int k = 0; k < kills; ++k) {
            restoreOld();
            QProcess *run = start(flags);
            QVERIFY(run->waitForStarted(10000));
            // The delay goes up to 1.3 times the measured run: with 100000 measured it is 0 to
            // 129999, so nearly a quarter of the draws fall past that time and let runs finish.
            QThread::usleep(QRandomGenerator::global()->bounded(runMicroseconds * 13 / 10));
            // On Unix this is SIGKILL, which the program cannot catch, so it gets no chance to
            // tidy up.
            run->kill();
            QVERIFY(run->waitForFinished(10000));
            delete run;

            int olds = 0;
            int news = 0;
            for (int i = 0; i < folders; ++i) {
                const QString path = pla(folderName(i));
                const QByteArray bytes = TestTree::read(path);
                // Checked before the comparison, so that a missing playlist is reported as missing
                // and not as partial.
                QVERIFY2(QFileInfo::exists(path),
                         qPrintable(u"missing after kill "_qs + QString::number(k) + u": "_qs + path));
                if (bytes == m_old.value(path))
                    ++olds;
                else if (bytes == m_new.value(path))
                    ++news;
                else
                    QFAIL(qPrintable(u"partial after kill "_qs + QString::number(k) + u": "_qs + path));
            }
            const QByteArray gone = TestTree::read(pla(u"Gone"_qs));
            if (QFileInfo::exists(pla(u"Gone"_qs)))
                QCOMPARE(gone, m_old.value(pla(u"Gone"_qs)));
            else
                QVERIFY2(deleting && news == folders, "a playlist was deleted before the new ones were in");
            // Each comparison adds 0 or 1. A kill that leaves 17 new and 23 old playlists adds to
            // neither counter and shows up as "in between" in the message below.
            allOld += olds == folders;
            allNew += news == folders;
        }
        qInfo("%d kills: %d before any playlist was replaced, %d after all were, %d in between", kills,
              allOld, allNew, kills - allOld - allNew);
        // The kills must have covered the run, not only its start or its end.
        QVERIFY(allOld > 0);
        QVERIFY(allNew > 0);

        // The next whole run removes what the cut-off ones left.
        QProcess *after = start(flags);
        QVERIFY(after->waitForFinished(60000));
        QCOMPARE(after->exitCode(), 0);
        delete after;
        QCOMPARE(temporaries(), QStringList());
        for (int i = 0; i < folders; ++i)
            QCOMPARE(TestTree::read(pla(folderName(i))), m_new.value(pla(folderName(i))));
        // Overwriting must leave "Gone" in place, and --delete-old must have removed it by now.
        QCOMPARE(QFileInfo::exists(pla(u"Gone"_qs)), !deleting);
    }
};

QTEST_GUILESS_MAIN(TestPowerCut)
#include "tst_powercut.moc"
