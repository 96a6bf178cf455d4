package com.wordgrove.game;

import android.os.Bundle;
import android.system.ErrnoException;
import android.system.Os;
import android.util.Log;
import java.io.File;
import java.io.IOException;
import org.libsdl.app.SDLActivity;

/**
 * The game on SDL's activity. The native code reads its templates, fonts and sounds from files,
 * so the packaged assets are unpacked into the app's own storage first and their folder handed
 * over in WORDGROVE_ASSETS; player data lives beside them.
 */
public class WordgroveActivity extends SDLActivity {
    private static final String TAG = "Wordgrove";

    private String dataDir;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        File files = getFilesDir();
        dataDir = new File(files, "data").getPath();
        try {
            File assets = AssetUnpacker.unpack(this, new File(files, "assets"));
            Os.setenv("WORDGROVE_ASSETS", assets.getPath(), true);
        } catch (IOException | ErrnoException e) {
            // The game logs what it cannot load and shows what it can.
            Log.e(TAG, "cannot unpack the game's assets", e);
        }
        super.onCreate(savedInstanceState);
    }

    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "main"};
    }

    @Override
    protected String[] getArguments() {
        return new String[] {"--data-dir", dataDir};
    }
}
