// The playlist on the recording audio layer: building it from a folder and an archive (the
// folder wins, letter case of the extensions counts), playing samples and modules by name, and
// stopping.
#include "app/audio/Music.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/HeadlessAudio.h"
#include "resources/FileFolder.h"
#include "support/AudioTestData.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own folder with a Sounds subfolder, a headless audio layer that records its
// calls as text, and an empty playlist.
class MusicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder name joins the process id and the test name, so separate test processes and
        // separate tests do not share files; remove_all first drops what an aborted earlier run
        // left behind.
        Folder = fs::temp_directory_path() /
                 ("tervolin-music-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Folder);
        fs::create_directories(Folder / "Sounds");
        ASSERT_TRUE(Audio.Init(44100));
        // Calls recorded during Init are dropped, so Calls()[0] in a test is the first call the
        // test itself caused.
        Audio.ClearCalls();
    }
    void TearDown() override { fs::remove_all(Folder); }

    void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // Builds the archive on disk, saves it and opens it again, so loading reads the saved form
    // rather than the writer's memory.
    TFileFolder MakeArchive(
        const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries) {
        std::string path = (Folder / "game.zxc").string();
        TFileFolder writer = TFileFolder::CreateEmpty(path);
        for (const auto& [name, bytes] : entries) writer.AddFile(name, 1, TMemoryStream(bytes));
        writer.Save();
        return TFileFolder::Open(path);
    }

    fs::path Folder;
    HeadlessAudio Audio;
    TMusicList List;
};

}  // namespace

TEST_F(MusicTest, FolderSamplesWinOverTheArchiveAndExtensionsAreExact) {
    auto folderClick = MakeConstantWav(100);
    auto archiveClick = MakeConstantWav(200);
    WriteFile(Folder / "Sounds" / "Click.ogg", folderClick);
    WriteFile(Folder / "Sounds" / "Drum.WAV", MakeConstantWav(50));  // any case in the folder
    WriteFile(Folder / "Sounds" / "notes.txt", {1, 2, 3});
    TFileFolder archive = MakeArchive({{"Click.ogg", archiveClick},
                                       {"Bell.wav", MakeConstantWav(300)},
                                       {"Theme.mo3", MakeTestModule()},
                                       {"Loud.OGG", MakeConstantWav(10)},  // capitals: skipped
                                       {"Levels.xml", {'<', '/', '>'}},
                                       {"Broken.ogg", {1, 2, 3}}});

    // The folder is loaded first, so its Click.ogg takes the name and the archive's copy is
    // skipped. The expected order is folder entries, then archive entries in the order they were
    // added.
    LoadMusicFromDirectory(Audio, (Folder / "Sounds").string(), List);
    LoadMusicFromArchive(Audio, archive, List);

    std::vector<std::string> names;
    for (const TOneMusic& entry : List) names.push_back(entry.Name);
    // notes.txt and Levels.xml are left out by extension and Loud.OGG by the case of its
    // extension. Broken.ogg stays in the list with handle 0 because its bytes are not a sound.
    EXPECT_EQ(names, (std::vector<std::string>{"Click.ogg", "Drum.WAV", "Bell.wav", "Theme.mo3",
                                               "Broken.ogg"}));
    // The first load call carries the folder file's byte count, which shows that the folder copy
    // was used.
    EXPECT_EQ(Audio.Calls()[0], "SampleLoad " + std::to_string(folderClick.size()) + " 5");
    EXPECT_EQ(List[3].SoundKind, skModule);
    EXPECT_NE(List[3].Handle, 0u);
    EXPECT_EQ(List[4].Handle, 0u);  // not a sound: kept with handle 0
    // Names are compared with case, so the lower-case name is not found.
    EXPECT_EQ(IndexOfMusic("click.ogg", List), -1);
    EXPECT_EQ(MusicHandle("Bell.wav", List), List[2].Handle);
    EXPECT_EQ(MusicHandle("Nothing.ogg", List), 0u);
}

TEST_F(MusicTest, AMissingFolderGivesNothing) {
    LoadMusicFromDirectory(Audio, (Folder / "NoSuchFolder").string(), List);
    EXPECT_TRUE(List.empty());
    EXPECT_TRUE(Audio.Calls().empty());
}

TEST_F(MusicTest, LoadingANameAgainReplacesItsSound) {
    auto wav = MakeConstantWav(100);
    LoadMusicFromStream(Audio, wav.data(), wav.size(), "A.ogg", skSample, List);
    uint32_t first = List[0].Handle;
    auto module = MakeTestModule();
    // Loading under an existing name keeps a single entry. The old sample is freed right after its
    // own load call and before the module is loaded.
    LoadMusicFromStream(Audio, module.data(), module.size(), "A.ogg", skModule, List);
    ASSERT_EQ(List.size(), 1u);
    EXPECT_EQ(List[0].SoundKind, skModule);
    EXPECT_EQ(Audio.Calls()[1], "SampleFree " + std::to_string(first));
    DeleteMusic(Audio, 0, List);
    EXPECT_TRUE(List.empty());
    // The headless layer hands out consecutive handles, so the module got first + 1, and a module
    // entry is freed with MusicFree.
    EXPECT_EQ(Audio.Calls().back(), "MusicFree " + std::to_string(first + 1));
}

TEST_F(MusicTest, PlaysSamplesAndModulesByName) {
    auto wav = MakeConstantWav(100);
    auto module = MakeTestModule();
    LoadMusicFromStream(Audio, wav.data(), wav.size(), "Click.ogg", skSample, List);
    LoadMusicFromStream(Audio, module.data(), module.size(), "Theme.mo3", skModule, List);
    uint32_t sample = List[0].Handle, music = List[1].Handle;
    std::string current = "Old.mo3";
    Audio.ClearCalls();

    struct Case {
        std::string name;
        int musicVolume, sampleVolume;
        std::vector<std::string> calls;
        std::string current;
    };
    std::string m = std::to_string(music), s = std::to_string(sample);
    // A sample plays at the sample volume, capped at 100, and is skipped at 0. A module starts
    // silent, slides to the music volume over the last argument's time and becomes current. At
    // music volume 0 nothing plays, yet current is still set. An unknown name changes nothing.
    std::vector<Case> cases = {
        {"Click.ogg", 70, 40, {"SamplePlay " + s + " 40"}, "Old.mo3"},
        {"Click.ogg", 70, 0, {}, "Old.mo3"},
        {"Click.ogg", 70, 250, {"SamplePlay " + s + " 100"}, "Old.mo3"},
        {"Theme.mo3",
         70,
         40,
         {"ChannelSetVolume " + m + " 0", "ChannelSlideVolume " + m + " 70 500",
          "MusicPlay " + m + " 1"},
         "Theme.mo3"},
        {"Theme.mo3", 0, 40, {}, "Theme.mo3"},
        {"Nothing.ogg", 70, 40, {}, "Old.mo3"},
    };
    for (const Case& c : cases) {
        Audio.ClearCalls();
        // current is reset before each case so that every case is judged on its own.
        current = "Old.mo3";
        PlayMusic(Audio, c.name, List, c.musicVolume, c.sampleVolume, 1, current, 500);
        EXPECT_EQ(Audio.Calls(), c.calls) << c.name << " " << c.musicVolume;
        EXPECT_EQ(current, c.current) << c.name << " " << c.musicVolume;
    }
    // The module started in the fourth case is still playing in the mixer after the loop.
    EXPECT_TRUE(Audio.Mix().IsPlaying(music));

    Audio.ClearCalls();
    StopMusic(Audio, List, false);
    EXPECT_EQ(Audio.Calls(), std::vector<std::string>{"ChannelStop " + m});
    Audio.ClearCalls();
    // With true, samples are stopped as well, and before the music channel.
    StopMusic(Audio, List, true);
    EXPECT_EQ(Audio.Calls(), (std::vector<std::string>{"SampleStop " + s, "ChannelStop " + m}));
}
