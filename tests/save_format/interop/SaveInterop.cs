// Mono's BinaryFormatter reading and writing the Save class as C# declares it (Save.cs):
// the independent peer of our save file code. Built and run by save_interop_test.
//   SaveInterop.exe read FILE   prints the ten members of the Save in FILE
//   SaveInterop.exe write DIR   writes new-player.save, rich.save, empty-lists.save
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

// Our files name their own library; whatever it is, "Save" is this class.
sealed class SaveBinder : SerializationBinder
{
    public override Type BindToType(string assemblyName, string typeName)
    {
        return typeName == "Save" ? typeof(Save) : null;
    }
}

static class SaveInterop
{
    static string Bits(List<bool> list)
    {
        var text = new StringBuilder();
        foreach (bool owned in list) text.Append(owned ? '1' : '0');
        return text.ToString();
    }

    static void Print(Save s)
    {
        Console.Out.NewLine = "\n";
        Console.WriteLine("currentLevel " + s.currentLevel);
        Console.WriteLine("money " + s.money);
        Console.WriteLine("disableVib " + (s.disableVib ? 1 : 0));
        Console.WriteLine("disableSound " + (s.disableSound ? 1 : 0));
        Console.WriteLine("currentAx " + s.currentAx);
        Console.WriteLine("currentCar " + s.currentCar);
        Console.WriteLine("currentMower " + s.currentMower);
        Console.WriteLine("axesOwned " + Bits(s.axesOwned));
        Console.WriteLine("carsOwned " + Bits(s.carsOwned));
        Console.WriteLine("mowersOwned " + Bits(s.mowersOwned));
    }

    static List<bool> Bools(string bits)
    {
        var list = new List<bool>();  // grown one Add at a time, as the game does
        foreach (char c in bits) list.Add(c == '1');
        return list;
    }

    static Save Rich(string axes, string cars, string mowers)
    {
        var s = new Save();
        s.currentLevel = 12;
        s.money = 123456;
        s.disableVib = true;
        s.currentAx = 2;
        s.currentCar = 6;
        s.currentMower = 3;
        s.axesOwned = Bools(axes);
        s.carsOwned = Bools(cars);
        s.mowersOwned = Bools(mowers);
        return s;
    }

    static void Write(string path, Save s)
    {
        using (var file = File.Create(path)) new BinaryFormatter().Serialize(file, s);
    }

    static int Main(string[] args)
    {
        if (args.Length == 2 && args[0] == "read")
        {
            var formatter = new BinaryFormatter();
            formatter.Binder = new SaveBinder();
            using (var file = File.OpenRead(args[1])) Print((Save)formatter.Deserialize(file));
            return 0;
        }
        if (args.Length == 2 && args[0] == "write")
        {
            var newPlayer = new Save();
            newPlayer.axesOwned = Bools("1000000");
            newPlayer.carsOwned = Bools("1000000");
            newPlayer.mowersOwned = Bools("1000000");
            Write(Path.Combine(args[1], "new-player.save"), newPlayer);
            Write(Path.Combine(args[1], "rich.save"), Rich("110", "1010011", "111000001"));
            Write(Path.Combine(args[1], "empty-lists.save"), Rich("", "", ""));
            return 0;
        }
        Console.Error.WriteLine("usage: SaveInterop.exe read FILE | write DIR");
        return 2;
    }
}
