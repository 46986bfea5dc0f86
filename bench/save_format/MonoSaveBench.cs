// Mono's BinaryFormatter on the record save_format_bench uses, timed with a Stopwatch,
// so the comparison with our encoder and decoder is against the real thing. Compiled
// with the game's Save class (tests/save_format/interop/Save.cs) and wrapped as
// save_format_mono_bench by bench/save_format/CMakeLists.txt.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

static class MonoSaveBench
{
    static List<bool> Bools(string bits)
    {
        var list = new List<bool>();
        foreach (char c in bits) list.Add(c == '1');
        return list;
    }

    // Best of several rounds, in microseconds per call.
    static double Time(Action call, int callsPerRound)
    {
        double best = double.MaxValue;
        for (int round = 0; round < 7; ++round)
        {
            var watch = Stopwatch.StartNew();
            for (int i = 0; i < callsPerRound; ++i) call();
            watch.Stop();
            best = Math.Min(best, watch.Elapsed.TotalMilliseconds * 1000.0 / callsPerRound);
        }
        return best;
    }

    static int Main()
    {
        var save = new Save();
        save.currentLevel = 12;
        save.money = 123456;
        save.disableVib = true;
        save.currentAx = 2;
        save.currentCar = 6;
        save.currentMower = 3;
        save.axesOwned = Bools("1101001");
        save.carsOwned = Bools("10100110");
        save.mowersOwned = Bools("111000001");

        var formatter = new BinaryFormatter();
        byte[] bytes;
        using (var stream = new MemoryStream())
        {
            formatter.Serialize(stream, save);
            bytes = stream.ToArray();
        }
        const int calls = 20000;
        double encode = Time(() => { using (var s = new MemoryStream()) formatter.Serialize(s, save); }, calls);
        double decode = Time(() => { using (var s = new MemoryStream(bytes)) formatter.Deserialize(s); }, calls);
        Console.WriteLine("Mono BinaryFormatter, rich save of {0} bytes, best of 7 rounds of {1} calls:", bytes.Length, calls);
        Console.WriteLine("  encode {0:F2} us", encode);
        Console.WriteLine("  decode {0:F2} us", decode);
        return 0;
    }
}
