package com.wordgrove.game;

import android.content.Context;
import android.content.pm.PackageInfo;
import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;

/**
 * Unpacks the packaged "Resources" and "StreamingAssets" folders once per installed version. A new
 * copy is written beside the old one and swapped in whole, so a start that is cut short never
 * leaves half an asset tree behind.
 */
final class AssetUnpacker {
    private static final String[] ROOTS = {"Resources", "StreamingAssets"};
    private static final String STAMP = ".installed";

    private AssetUnpacker() {}

    static File unpack(Context context, File target) throws IOException {
        String stamp = installStamp(context);
        if (stamp.equals(readStamp(target))) {
            return target;
        }
        File fresh = new File(target.getPath() + ".new");
        deleteTree(fresh);
        AssetManager assets = context.getAssets();
        for (String root : ROOTS) {
            copy(assets, root, new File(fresh, root));
        }
        try (OutputStream out = new FileOutputStream(new File(fresh, STAMP))) {
            out.write(stamp.getBytes(StandardCharsets.UTF_8));
        }
        deleteTree(target);
        if (!fresh.renameTo(target)) {
            throw new IOException("cannot move " + fresh + " to " + target);
        }
        return target;
    }

    private static String installStamp(Context context) throws IOException {
        try {
            PackageInfo info = context.getPackageManager().getPackageInfo(context.getPackageName(), 0);
            return info.lastUpdateTime + " " + info.versionName;
        } catch (PackageManager.NameNotFoundException e) {
            throw new IOException("the app cannot see its own package", e);
        }
    }

    private static String readStamp(File target) {
        File file = new File(target, STAMP);
        byte[] bytes = new byte[(int) Math.min(file.length(), 256)];
        try (InputStream in = new FileInputStream(file)) {
            int read = in.read(bytes);
            return read > 0 ? new String(bytes, 0, read, StandardCharsets.UTF_8) : "";
        } catch (IOException e) {
            return "";
        }
    }

    // A path that lists children is a folder; anything else is a file to copy.
    private static void copy(AssetManager assets, String path, File to) throws IOException {
        String[] children = assets.list(path);
        if (children != null && children.length > 0) {
            if (!to.isDirectory() && !to.mkdirs()) {
                throw new IOException("cannot make " + to);
            }
            for (String child : children) {
                copy(assets, path + "/" + child, new File(to, child));
            }
            return;
        }
        byte[] buffer = new byte[64 * 1024];
        try (InputStream in = assets.open(path); OutputStream out = new FileOutputStream(to)) {
            for (int n; (n = in.read(buffer)) > 0; ) {
                out.write(buffer, 0, n);
            }
        }
    }

    private static void deleteTree(File file) throws IOException {
        File[] children = file.listFiles();
        if (children != null) {
            for (File child : children) {
                deleteTree(child);
            }
        }
        if (file.exists() && !file.delete()) {
            throw new IOException("cannot delete " + file);
        }
    }
}
